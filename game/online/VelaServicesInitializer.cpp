/*
 * Brings the player online when the component awakes: it initialises the services, signs in
 * anonymously, then sends the stored name to the account. StartUp runs these as one chain of
 * awaits, so each step begins after the one before it has ended. The outcome of the sign-in
 * reaches the scene through handlers on the services' events, while SignInAnonymously itself only
 * decides on the toast. Later name changes skip the chain and start an upload of their own.
 */
#include "game/online/VelaServicesInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneInstance.h"
#include "engine/services/GameServices.h"
#include "game/flow/GameConstants.h"
#include "game/flow/PlayEvents.h"


void VelaServicesInitializer::Bind(engine::ClassBuilder<VelaServicesInitializer>& b) {
    b.Field("debug", &VelaServicesInitializer::debug)
        .Event("preInitialization", &VelaServicesInitializer::preInitialization)
        .Event("successLogin", &VelaServicesInitializer::successLogin)
        .Event("failLogin", &VelaServicesInitializer::failLogin)
        .Field("remoteConfigManager", &VelaServicesInitializer::remoteConfigManager)
        .Field("leaderboardsSamples", &VelaServicesInitializer::leaderboardsSamples);
}

engine::Ref<VelaServicesInitializer> VelaServicesInitializer::Instance() {
    return engine::SceneInstance<VelaServicesInitializer>::Get();
}

void VelaServicesInitializer::Awake() {
    // A name changed on any screen goes up to the account from here, once.
    GameConstants::OnPlayerNameChange().Subscribe(
        this, [this] { SetUpName(GameConstants::PlayerName()); }, this);
    StartUp();
}

engine::Task<void> VelaServicesInitializer::StartUp() {
    // Registered before the first wait, so that Instance() can find this controller while the
    // start-up is still under way.
    engine::SceneInstance<VelaServicesInitializer>::Register(*this);
    // Fires even when the services are switched off, because that check comes after it.
    preInitialization.Invoke();
    // Services switched off on purpose are not a failure: no sign-in, no upload.
    if (engine::GameServices::Current().Settings().baseUrl.empty()) {
        if (debug) engine::Log::Debug("Game services are off: nobody signs in");
        co_return;
    }
    // A failed initialisation ends the start-up here; nobody awaits this
    // task, so the failure is reported as an unhandled asynchronous error.
    co_await engine::GameServices::Current().InitializeAsync();
    co_await SignInAnonymously();
    // Reached after a failed sign-in too, since SignInAnonymously keeps a std::exception to
    // itself; UploadName handles a refused update in the same way.
    SetUpName(GameConstants::PlayerName());
}

void VelaServicesInitializer::SubscribeSignInHandlers() {
    // SignInAnonymously is public and may run again. Without this flag each run would add another
    // pair of handlers, and one sign-in would invoke successLogin several times.
    if (subscribed_) return;
    subscribed_ = true;
    auto& services = engine::GameServices::Current();
    services.SignedIn().Subscribe(
        this, [this] { OnSignedIn(); }, this);
    services.SignInFailed().Subscribe(
        this, [this](std::string error) { OnSignInFailed(error); }, this);
}

void VelaServicesInitializer::OnSignedIn() {
    if (debug) engine::Log::Debug("Signed in as: " + engine::GameServices::Current().PlayerId());
    successLogin.Invoke();
}

void VelaServicesInitializer::OnSignInFailed(const std::string& error) {
    if (debug) engine::Log::Debug(error);
    failLogin.Invoke(error);
}

engine::Task<void> VelaServicesInitializer::SignInAnonymously() {
    bool failed = false;
    try {
        // Comes before the request, so that an event raised while it runs already has its
        // handlers.
        SubscribeSignInHandlers();
        co_await engine::GameServices::Current().SignInAnonymouslyAsync();
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed && !GameConstants::IsInternetAvailable()) PlayEvents::RequestToast("No Internet: Login Failed");
}

void VelaServicesInitializer::SetUpName(std::string playerName) {
    UploadName(std::move(playerName));
}

engine::Task<void> VelaServicesInitializer::UploadName(std::string playerName) {
    auto& services = engine::GameServices::Current();
    const auto& account = services.PlayerName();
    // An account without a known name differs even from an empty playerName, so the upload is
    // skipped only when a name is present and identical.
    if (account && *account == playerName) co_return;
    std::string error;
    try {
        co_await services.UpdatePlayerNameAsync(playerName);
    } catch (const std::exception& e) {
        // Copied because the exception is gone once the catch block ends, and the log line and
        // toast come after it.
        error = e.what();
    }
    if (error.empty()) co_return;
    if (debug) engine::Log::Debug("Player name not updated: " + error);
    if (!GameConstants::IsInternetAvailable()) PlayEvents::RequestToast("No Internet: Player Name will not Update");
}

engine::Task<std::string> VelaServicesInitializer::GetName() {
    auto& services = engine::GameServices::Current();
    // A known name is returned without a request; an empty one counts as unknown and is asked for.
    if (services.PlayerName() && !services.PlayerName()->empty()) co_return *services.PlayerName();
    bool failed = false;
    try {
        co_await services.GetPlayerNameAsync(true);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) PlayEvents::RequestToast("No Internet: Player Name will not Retrieved");
    // Read from the services after the wait, as the awaited result itself is not used. If there is
    // still no name, the caller gets an empty string.
    co_return services.PlayerName().value_or(std::string());
}

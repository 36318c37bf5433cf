#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/online/LeaderboardsSample.h"
#include "game/online/RemoteConfigManager.h"

#include <string>
#include <vector>

// The services controller: when created it initialises the game services,
// signs the player in anonymously and uploads the stored player name when
// the account's differs. It holds the scene's remote configuration component
// and the leaderboard clients. Failures never stop the game: a toast when
// the probe finds no connection, a debug line when `debug` is on.
class VelaServicesInitializer : public engine::Component {
    ENGINE_COMPONENT(VelaServicesInitializer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<VelaServicesInitializer>& b);
    static engine::Ref<VelaServicesInitializer> Instance();

    engine::Ref<::RemoteConfigManager> RemoteConfigManager() const { return remoteConfigManager; }
    const std::vector<engine::Ref<LeaderboardsSample>>& LeaderboardsSamples() const { return leaderboardsSamples; }

    // Never fails: a failed sign-in ends quietly after the toast.
    engine::Task<void> SignInAnonymously();
    // Starts the name upload and returns at once.
    void SetUpName(std::string playerName);
    engine::Task<std::string> GetName();

    void Awake() override;

    bool debug = false;
    engine::BindableEvent<> preInitialization;
    engine::BindableEvent<> successLogin;
    engine::BindableEvent<std::string> failLogin;  // the services' error text
    engine::Ref<::RemoteConfigManager> remoteConfigManager;
    std::vector<engine::Ref<LeaderboardsSample>> leaderboardsSamples;

private:
    engine::Task<void> StartUp();
    engine::Task<void> UploadName(std::string playerName);
    // One pair of sign-in handlers per controller, gone with it.
    void SubscribeSignInHandlers();
    void OnSignedIn();
    void OnSignInFailed(const std::string& error);

    bool subscribed_ = false;
};

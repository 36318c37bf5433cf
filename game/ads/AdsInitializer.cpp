/*
 * Starts the ad client when the component awakes and passes itself as the listener for the
 * outcome. Success is forwarded to the scene through an event, while a reported failure schedules
 * another attempt until the retry count is used up. The client's state is shared by the whole
 * program, so each attempt asks it first whether a start is still needed.
 */
#include "game/ads/AdsInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneInstance.h"
#include "game/ads/BannerAd.h"
#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedAd.h"
#include "game/flow/GameConstants.h"
#include "game/flow/PlayEvents.h"

#include <exception>

void AdsInitializer::Bind(engine::ClassBuilder<AdsInitializer>& b) {
    b.Field("_androidGameId", &AdsInitializer::_androidGameId)
        .Field("_iOSGameId", &AdsInitializer::_iOSGameId)
        .Field("_testMode", &AdsInitializer::_testMode)
        .Field("interstitialAd", &AdsInitializer::interstitialAd)
        .Field("rewardedAd", &AdsInitializer::rewardedAd)
        .Field("bannerAd", &AdsInitializer::bannerAd)
        .Field("debug", &AdsInitializer::debug)
        .Field("maxTires", &AdsInitializer::maxTires)
        .Event("onInitializedSuccess", &AdsInitializer::onInitializedSuccess);
    b.Handler("InitializeAds", &AdsInitializer::InitializeAds);
}

engine::Ref<AdsInitializer> AdsInitializer::Instance() { return engine::SceneInstance<AdsInitializer>::Get(); }

void AdsInitializer::Awake() {
    // Registered before the attempt, so code reached from it already finds this object through
    // Instance().
    engine::SceneInstance<AdsInitializer>::Register(*this);
    InitializeAds();
}

void AdsInitializer::InitializeAds() {
    _gameId = _androidGameId;
    try {
        // A client that is already initialized is not started again, which makes repeated calls
        // through the handler or a retry harmless.
        if (!engine::AdsClient::isInitialized() && engine::AdsClient::isSupported()) {
            engine::AdsClient::Initialize(_gameId, _testMode, this);
        } else if (debug) {
            engine::Log::Debug("Vela Ads is not supported on this device or platform.", this);
        }
    } catch (const std::exception&) {
        // The attempt ends here without a retry; the player hears of it only when offline.
        if (!GameConstants::IsInternetAvailable()) {
            PlayEvents::RequestToast("No Internet: Kindly Reconnect To the Internet");
        }
    }
}

void AdsInitializer::OnInitializationComplete() {
    if (debug) engine::Log::Debug("Vela Ads initialization complete.", this);
    onInitializedSuccess.Invoke();
}

void AdsInitializer::OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) {
    if (debug) engine::Log::Debug("Vela Ads Initialization Failed: " + engine::EnumName(error) + " - " + message, this);
    // With maxTires at 10, the first failure schedules a retry and leaves 9; the tenth leaves 0
    // and the eleventh schedules nothing. The first attempt from Awake is not counted, and scene
    // data may set another limit.
    if (maxTires >= 1) {
        Invoke("InitializeAds", 5.0f);
        --maxTires;
    }
}

#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsClient.h"

#include <string>

class InterstitialAd;
class RewardedAd;
class BannerAd;

// The ads controller: starts the ad network client with the game's id,
// retries a failed start every 5 s a limited number of times, tells the scene
// when the client is ready and holds the scene's three ad units.
class AdsInitializer : public engine::Component, public engine::AdsInitializationListener {
    ENGINE_COMPONENT(AdsInitializer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<AdsInitializer>& b);

    // The registered controller, else the first one in the loaded scenes.
    static engine::Ref<AdsInitializer> Instance();

    engine::Ref<::InterstitialAd> InterstitialAd() const { return interstitialAd; }
    engine::Ref<::RewardedAd> RewardedAd() const { return rewardedAd; }
    engine::Ref<::BannerAd> BannerAd() const { return bannerAd; }

    // One start attempt.
    void InitializeAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) override;

    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    engine::Ref<::InterstitialAd> interstitialAd;
    engine::Ref<::RewardedAd> rewardedAd;
    engine::Ref<::BannerAd> bannerAd;
    engine::BindableEvent<> onInitializedSuccess;
    bool debug = false;
    int maxTires = 10;  // retries still allowed; counts down, never reset

protected:
    void Awake() override;
};

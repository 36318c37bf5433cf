#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsClient.h"

#include <functional>
#include <string>

// One rewarded unit: a show request keeps a reward action that runs only when
// that show ends completed; a busy overlay covers the screen meanwhile.
class RewardedAd : public engine::Component, public engine::AdsLoadListener, public engine::AdsShowListener {
    ENGINE_COMPONENT(RewardedAd, engine::Component)

public:
    static void Bind(engine::ClassBuilder<RewardedAd>& b);

    void LoadAd();
    // Shows the ad; `onAdSuccess` replaces the action of any earlier request.
    // With an `owner` (the screen or HUD asking) the reward is dropped when
    // the owner is destroyed before the show ends.
    void ShowAd(std::function<void()> onAdSuccess = {}, engine::Object* owner = nullptr);
    // The ads controller's rewarded unit shown for `owner` (a screen or the
    // HUD): `reward` runs once for a completed show while the owner still
    // stands (neither destroyed nor on its way out). Without a unit it says so
    // as a failed show would and grants nothing.
    static void ShowFor(engine::Component& owner, std::function<void()> reward);

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error, const std::string& message) override;
    void OnAdShowFailure(const std::string& adUnitId, engine::AdsShowError error, const std::string& message) override;
    void OnAdShowStart(const std::string& adUnitId) override;
    void OnAdShowClick(const std::string& adUnitId) override;
    void OnAdShowComplete(const std::string& adUnitId, engine::AdsShowCompletionState state) override;

    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    engine::Ref<engine::GameObject> rewardLoadingScreen;
    bool autoLoadNextAd = true;
    std::string _adUnitId;
    std::function<void()> onAdSuccess;
    float retryAttempt = 0.0f;
    bool debug = false;

protected:
    void Awake() override;

private:
    void ReloadAd();
    void SetOverlay(bool on);
    // Takes the kept action away, so it can run at most once.
    std::function<void()> TakeReward();

    engine::Ref<engine::Object> rewardOwner_;
    bool hasOwner_ = false;
};

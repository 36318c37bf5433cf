/*
 * Runs one ad unit through loading, showing and rewarding, with this component as the listener for
 * both ad calls. Awake picks the unit id, which must happen before any load or show. ShowAd stores
 * the reward and its owner, and the show callbacks take them back through TakeReward. Failures
 * lead to ReloadAd, which loads again after a growing delay, while a successful load resets that
 * delay.
 */
#include "game/ads/RewardedAd.h"

#include "game/ads/AdsInitializer.h"

#include "engine/core/Log.h"
#include "game/flow/PlayEvents.h"

#include <algorithm>
#include <cmath>

void RewardedAd::Bind(engine::ClassBuilder<RewardedAd>& b) {
    b.Field("_androidAdUnitId", &RewardedAd::_androidAdUnitId)
        .Field("_iOSAdUnitId", &RewardedAd::_iOSAdUnitId)
        .Field("rewardLoadingScreen", &RewardedAd::rewardLoadingScreen)
        .Field("autoLoadNextAd", &RewardedAd::autoLoadNextAd)
        .Field("retryAttempt", &RewardedAd::retryAttempt)
        .Field("debug", &RewardedAd::debug);
    // ReloadAd passes this same name as a string to Invoke, so a rename must cover both places.
    b.Handler("LoadAd", &RewardedAd::LoadAd);
}

void RewardedAd::Awake() { _adUnitId = _androidAdUnitId; }

void RewardedAd::LoadAd() {
    if (debug) engine::Log::Debug("Loading Ad: " + _adUnitId, this);
    engine::AdsClient::Load(_adUnitId, this);
}

void RewardedAd::SetOverlay(bool on) {
    if (rewardLoadingScreen) rewardLoadingScreen->SetActive(on);
}

void RewardedAd::ShowAd(std::function<void()> action, engine::Object* owner) {
    SetOverlay(true);
    // The reward and owner are stored before Show is called, so a callback arriving during that
    // call already finds them.
    onAdSuccess = std::move(action);
    rewardOwner_ = engine::Ref<engine::Object>(owner);
    // An empty reference alone can't tell "no owner was given" from "the owner was destroyed";
    // this flag keeps the two apart.
    hasOwner_ = owner != nullptr;
    engine::AdsClient::Show(_adUnitId, this);
}

std::function<void()> RewardedAd::TakeReward() {
    std::function<void()> action = std::move(onAdSuccess);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    onAdSuccess = nullptr;
    // Must be worked out before the two owner fields are reset below.
    bool ownerGone = hasOwner_ && !rewardOwner_;
    rewardOwner_ = {};
    hasOwner_ = false;
    if (ownerGone) return nullptr;
    return action;
}

void RewardedAd::OnAdLoaded(const std::string& adUnitId) {
    if (debug) engine::Log::Debug("Ad Loaded: " + adUnitId, this);
    retryAttempt = 0.0f;
}

void RewardedAd::OnAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error, const std::string& message) {
    if (debug)
        engine::Log::Debug("Error loading Ad Unit " + adUnitId + ": " + engine::EnumName(error) + " - " + message, this);
    ReloadAd();
}

void RewardedAd::OnAdShowFailure(const std::string& adUnitId, engine::AdsShowError error, const std::string& message) {
    SetOverlay(false);
    TakeReward();  // a failed show grants nothing, and a later show must not grant this one
    if (debug)
        engine::Log::Debug("Error showing Ad Unit " + adUnitId + ": " + engine::EnumName(error) + " - " + message, this);
    PlayEvents::RequestToast("Rewarded Ad Failed to Show");
    ReloadAd();
}

void RewardedAd::ShowFor(engine::Component& owner, std::function<void()> reward) {
    engine::Ref<AdsInitializer> ads = AdsInitializer::Instance();
    RewardedAd* ad = ads ? ads->RewardedAd().Get() : nullptr;
    if (!ad) {
        PlayEvents::RequestToast("Rewarded Ad Failed to Show");
        return;
    }
    ad->ShowAd(
        [self = engine::Ref<engine::Component>(&owner), reward = std::move(reward)] {
            // TakeReward already drops the reward of a destroyed owner; this also covers one that
            // still exists but is marked for destruction.
            const engine::Component* alive = self.Get();
            if (alive && !alive->IsPendingDestroy() && reward) reward();
        },
        &owner);
}

void RewardedAd::OnAdShowStart(const std::string&) {}
void RewardedAd::OnAdShowClick(const std::string&) {}

void RewardedAd::OnAdShowComplete(const std::string& adUnitId, engine::AdsShowCompletionState state) {
    // The end of another unit's show says nothing of ours: this unit's show may
    // still be playing, so its overlay and its kept reward stay as they are.
    if (adUnitId != _adUnitId) return;
    // Whatever the outcome, our show is over: the overlay goes and the kept action is used up.
    SetOverlay(false);
    // The kept state is cleared before the reward runs, so a reward that calls ShowAd again does
    // not have its new action wiped.
    std::function<void()> reward = TakeReward();
    if (state == engine::AdsShowCompletionState::COMPLETED) {
        if (debug) engine::Log::Debug("Vela Ads Rewarded Ad Completed", this);
        if (reward) reward();
    }
    if (autoLoadNextAd) LoadAd();
}

// The delay doubles with each failure in a row: attempts 0, 1, 2 and 3 wait 1, 2, 4 and 8, and
// from attempt 6 on it stays at 64. The lower clamp matters because retryAttempt is a bound field
// and could start negative. Load and show failures share the counter.
void RewardedAd::ReloadAd() {
    Invoke("LoadAd", std::pow(2.0f, std::min(std::max(retryAttempt, 0.0f), 6.0f)));
    retryAttempt += 1.0f;
}

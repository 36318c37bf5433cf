/*
 * Runs a load, show and reload cycle for one ad unit, driven by the callbacks it receives as
 * listener. A failed load or show goes to ReloadAd, which calls LoadAd later with a growing delay;
 * a successful load resets that delay, and a completed show may load the next ad directly.
 */
#include "game/ads/InterstitialAd.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

void InterstitialAd::Bind(engine::ClassBuilder<InterstitialAd>& b) {
    b.Field("_androidAdUnitId", &InterstitialAd::_androidAdUnitId)
        .Field("_iOSAdUnitId", &InterstitialAd::_iOSAdUnitId)
        .Field("retryAttempt", &InterstitialAd::retryAttempt)
        .Field("autoLoadNextAd", &InterstitialAd::autoLoadNextAd)
        .Field("debug", &InterstitialAd::debug);
    // ReloadAd passes the same "LoadAd" name to Invoke, so keep the two in step.
    b.Handler("LoadAd", &InterstitialAd::LoadAd).Handler("ShowAd", &InterstitialAd::ShowAd);
}

// LoadAd and ShowAd both use _adUnitId, which is empty until this runs.
void InterstitialAd::Awake() { _adUnitId = _androidAdUnitId; }

void InterstitialAd::LoadAd() {
    if (debug) engine::Log::Debug("Loading Ad: " + _adUnitId, this);
    engine::AdsClient::Load(_adUnitId, this);
}

void InterstitialAd::ShowAd() {
    if (debug) engine::Log::Debug("Showing Ad: " + _adUnitId, this);
    engine::AdsClient::Show(_adUnitId, this);
}

// The next failure starts again at the shortest wait.
void InterstitialAd::OnAdLoaded(const std::string&) { retryAttempt = 0; }

void InterstitialAd::OnAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error,
                                      const std::string& message) {
    if (debug)
        engine::Log::Debug("Error loading Ad Unit: " + adUnitId + " - " + engine::EnumName(error) + " - " + message, this);
    ReloadAd();
}

void InterstitialAd::OnAdShowFailure(const std::string& adUnitId, engine::AdsShowError error,
                                     const std::string& message) {
    if (debug)
        engine::Log::Debug("Error showing Ad Unit " + adUnitId + ": " + engine::EnumName(error) + " - " + message, this);
    ReloadAd();
}

void InterstitialAd::OnAdShowStart(const std::string&) {}
void InterstitialAd::OnAdShowClick(const std::string&) {}

void InterstitialAd::OnAdShowComplete(const std::string&, engine::AdsShowCompletionState state) {
    if (debug) engine::Log::Debug("showCompletionState " + engine::EnumName(state), this);
    // Runs for every completion state, not just a fully watched ad.
    if (autoLoadNextAd) LoadAd();
}

void InterstitialAd::ReloadAd() {
    // Uses the count before it is raised: 0 waits 1 s, 3 waits 8 s, 6 and above stay at 64 s. The
    // lower clamp makes a negative configured value wait 1 s.
    Invoke("LoadAd", std::pow(2.0f, static_cast<float>(std::min(std::max(retryAttempt, 0), 6))));
    ++retryAttempt;
}

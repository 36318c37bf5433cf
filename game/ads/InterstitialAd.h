/*
 * Declares a component that is also its own load and show listener, handing itself to the ads
 * service with each request, so it has to stay alive while a request may still call back.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/services/AdsClient.h"

#include <string>

// One full-screen interstitial unit: load, show, load again; a failure
// reloads after 1, 2, 4 ... 64 s.
class InterstitialAd : public engine::Component, public engine::AdsLoadListener, public engine::AdsShowListener {
    ENGINE_COMPONENT(InterstitialAd, engine::Component)

public:
    static void Bind(engine::ClassBuilder<InterstitialAd>& b);

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error, const std::string& message) override;
    void OnAdShowFailure(const std::string& adUnitId, engine::AdsShowError error, const std::string& message) override;
    void OnAdShowStart(const std::string& adUnitId) override;
    void OnAdShowClick(const std::string& adUnitId) override;
    void OnAdShowComplete(const std::string& adUnitId, engine::AdsShowCompletionState state) override;

    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOSAdUnitId = "Interstitial_iOS";
    std::string _adUnitId;
    // Failures since the last successful load, with failed loads and failed shows counted
    // together. Being a bound field, it can also start from a configured value.
    int retryAttempt = 0;
    bool autoLoadNextAd = true;
    bool debug = false;

protected:
    void Awake() override;

private:
    // Shared by both failure callbacks.
    void ReloadAd();
};

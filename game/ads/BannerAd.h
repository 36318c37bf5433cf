/*
 * Declares a scene component that keeps an ad unit id per platform beside the id in use. Load,
 * show and hide are requests; the On... methods are callbacks, of which the clicked, shown and
 * hidden ones do nothing.
 */
#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/services/AdsClient.h"

#include <string>

// The banner: loads, shows and hides at a fixed screen position.
class BannerAd : public engine::Component {
    ENGINE_COMPONENT(BannerAd, engine::Component)

public:
    static void Bind(engine::ClassBuilder<BannerAd>& b);

    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();

    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

    engine::BannerPosition _bannerPosition = engine::BannerPosition::BottomCenter;
    std::string _androidAdUnitId = "Banner_Android";
    std::string _iOSAdUnitId = "Banner_iOS";
    // Starts empty, unlike the two platform ids above.
    std::string _adUnitId;
    bool debug = false;
    engine::BindableEvent<> onAdLoaded;

protected:
    void Start() override;
};

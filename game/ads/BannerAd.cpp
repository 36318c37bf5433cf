/*
 * Loads, shows and hides a banner through the ad client, which reports back through callbacks.
 * Loading and showing are separate requests: a finished load raises onAdLoaded and does not show
 * the banner by itself, so the scene decides when ShowBannerAd runs. Both requests use the id kept
 * in _adUnitId.
 */
#include "game/ads/BannerAd.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

void BannerAd::Bind(engine::ClassBuilder<BannerAd>& b) {
    b.Field("_bannerPosition", &BannerAd::_bannerPosition)
        .Field("_androidAdUnitId", &BannerAd::_androidAdUnitId)
        .Field("_iOSAdUnitId", &BannerAd::_iOSAdUnitId)
        .Field("debug", &BannerAd::debug)
        .Event("onAdLoaded", &BannerAd::onAdLoaded);
    b.Handler("LoadBanner", &BannerAd::LoadBanner)
        .Handler("ShowBannerAd", &BannerAd::ShowBannerAd)
        .Handler("HideBannerAd", &BannerAd::HideBannerAd);
}

void BannerAd::Start() {
    _adUnitId = _androidAdUnitId;
    engine::AdsClient::SetBannerPosition(_bannerPosition);
}

void BannerAd::LoadBanner() {
    // A banner load may be bound before the scene starts; the id is known from the data already.
    if (_adUnitId.empty()) _adUnitId = _androidAdUnitId;
    // The callbacks capture a Ref instead of the bare pointer and test it on each call, because
    // the answer may come after this component is gone.
    engine::Ref<BannerAd> self(this);
    engine::BannerLoadOptions options;
    options.loadCallback = [self] {
        if (self) self->OnBannerLoaded();
    };
    options.errorCallback = [self](const std::string& message) {
        if (self) self->OnBannerError(message);
    };
    engine::AdsClient::LoadBanner(_adUnitId, std::move(options));
}

void BannerAd::OnBannerLoaded() {
    if (debug) engine::Log::Debug("Banner loaded", this);
    onAdLoaded.Invoke();
}

// A failed load ends here: onAdLoaded is not raised and no new load is requested, so trying again
// takes another LoadBanner call.
void BannerAd::OnBannerError(const std::string& message) {
    if (debug) engine::Log::Debug("Banner Error: " + message, this);
}

// Uses _adUnitId as it stands, without the fallback LoadBanner has, so Start or LoadBanner must
// have run before.
void BannerAd::ShowBannerAd() {
    engine::Ref<BannerAd> self(this);
    engine::BannerOptions options;
    options.clickCallback = [self] {
        if (self) self->OnBannerClicked();
    };
    options.hideCallback = [self] {
        if (self) self->OnBannerHidden();
    };
    options.showCallback = [self] {
        if (self) self->OnBannerShown();
    };
    engine::AdsClient::ShowBanner(_adUnitId, std::move(options));
}

// Passes no unit id: the request goes to the client, not to this component's unit.
void BannerAd::HideBannerAd() { engine::AdsClient::HideBanner(false); }

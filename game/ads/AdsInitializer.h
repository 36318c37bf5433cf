#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"
#include "game/ads/RewardedAd.h"

// The ads controller. Only what its callers use is here so far; until the ads
// work lands no scene holds one, so Instance() reads none and callers take
// their no-ad path.
class AdsInitializer : public engine::Component {
    ENGINE_COMPONENT(AdsInitializer, engine::Component)

public:
    static engine::Ref<AdsInitializer> Instance() { return engine::SceneInstance<AdsInitializer>::Get(); }

    engine::Ref<::RewardedAd> RewardedAd() const { return rewardedAd; }

    engine::Ref<::RewardedAd> rewardedAd;
};

#pragma once

#include "engine/core/Component.h"

#include <functional>

// The scene's rewarded ad unit. Only what its callers use is here so far; the
// ads work fills the unit in (load, show, the reward on a completed show).
class RewardedAd : public engine::Component {
    ENGINE_COMPONENT(RewardedAd, engine::Component)

public:
    // Asks for a show; the action is the reward, run only for a show watched
    // to the end. A later request replaces the kept action.
    void ShowAd(std::function<void()> onAdSuccess = {}) { this->onAdSuccess = std::move(onAdSuccess); }

    std::function<void()> onAdSuccess;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

// One objective of a play scene. Only what the HUD and the game-over
// organiser use is here so far; the objectives work fills it in.
class Objective : public engine::Component {
    ENGINE_COMPONENT(Objective, engine::Component)

public:
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    const std::shared_ptr<engine::Sprite>& Icon() const { return icon; }
    bool NeedViewPathBtn() const { return needViewPathBtn; }

    // Ends play for this objective through the scene's end-of-play handler.
    void Listener_ObjectiveFailed() {}

    std::string title;
    std::string description;
    std::shared_ptr<engine::Sprite> icon;
    bool needViewPathBtn = true;
};

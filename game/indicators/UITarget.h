#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <memory>

class UITargetsOperator;

// Marks its object as a target the player is pointed at: while enabled it is
// registered with the scene's UITargetsOperator, which shows an indicator for
// it. A target enabled before any operator exists waits (one check a frame)
// until one does.
class UITarget : public engine::Component {
    ENGINE_COMPONENT(UITarget, engine::Component)

public:
    static void Bind(engine::ClassBuilder<UITarget>& b);

    // Waits until `predicate` holds (tested once a frame, first in the
    // frame's routine phase), then runs `action` once.
    engine::Routine ExecuteAfterCondition(std::function<void()> action, std::function<bool()> predicate);

    std::shared_ptr<engine::Sprite> targetSprite;     // none switches the icon image off
    bool needArrow = false;                           // off screen: the edge arrow instead of the icon
    bool needDistance = true;                         // show the distance label
    std::shared_ptr<engine::Sprite> arrowSprite;
    std::shared_ptr<engine::Sprite> animationSprite;  // none hides the animated layer
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};      // tint of the icon and the animated layer
    float size = 1.0f;                                // uniform scale of the indicator

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RoutineHandle waiting_;
    // The operator this target added itself to, so it leaves that registry
    // even when another operator has been created since.
    engine::Ref<UITargetsOperator> registeredWith_;
};

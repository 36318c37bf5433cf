/*
 * Applies a step's settings to shared scene objects when the step is enabled. The path line, the
 * manager's target marker and the hero are all reached through the StoryHub. The manager's
 * targetPlacer records which step placed the marker last, and OnDisable reads it to decide whether
 * to hide the marker. The path target and the walking settings are not restored on disable; they
 * stay until something else writes them.
 */
#include "game/story/ObjectiveNextTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/story/StoryHub.h"
#include "game/player/PlayerMovement.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/PathDrawer.h"

void ObjectiveNextTarget::Bind(engine::ClassBuilder<ObjectiveNextTarget>& b) {
    b.Field("nextTarget", &ObjectiveNextTarget::nextTarget)
        .Field("overrideForward", &ObjectiveNextTarget::overrideForward)
        .Field("overrideStartPos", &ObjectiveNextTarget::overrideStartPos)
        .Field("enableVertical", &ObjectiveNextTarget::enableVertical)
        .Field("enableHorizontal", &ObjectiveNextTarget::enableHorizontal)
        .Field("walkSpeed", &ObjectiveNextTarget::walkSpeed)
        .Field("turnSpeed", &ObjectiveNextTarget::turnSpeed)
        .Field("freezeX", &ObjectiveNextTarget::freezeX)
        .Field("freezeY", &ObjectiveNextTarget::freezeY)
        .Field("freezeZ", &ObjectiveNextTarget::freezeZ)
        .Field("enableForwardTurn", &ObjectiveNextTarget::enableForwardTurn);
}

void ObjectiveNextTarget::OnEnable() {
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    if (!hub) {
        engine::Log::Error("ObjectiveNextTarget: no GameManager in the scene; the step sets nothing", this);
        return;
    }
    // A step without a target leaves the line and the marker as they were, but still sets up the
    // hero below.
    if (nextTarget) {
        if (engine::Ref<::PathDrawer> drawer = hub->PathDrawer()) drawer->target = nextTarget;
        engine::Ref<::ObjectivesManager> objectives = hub->ObjectivesManager();
        engine::Ref<engine::Transform> marker = objectives ? objectives->TargetIndicator() : engine::Ref<engine::Transform>{};
        if (marker) {
            marker->SetPosition(nextTarget->Position());
            marker->gameObject()->SetActive(true);
            // Claimed only once the marker has been placed, so a step that shows no marker does
            // not take it from another step.
            objectives->targetPlacer = this;
        }
    }
    engine::GameObject* player = hub->Player().Get();
    if (!player) return;
    if (overrideStartPos) player->transform()->SetPosition(overrideStartPos->Position());
    if (auto* movement = player->GetComponent<PlayerMovement>()) {
        // Every one of these is written, defaults and an unset overrideForward included, so none
        // of them carries over from an earlier step.
        movement->enableVertical = enableVertical;
        movement->enableHorizontal = enableHorizontal;
        movement->overrideForward = overrideForward;
        movement->turnSpeed = turnSpeed;
        movement->walkSpeed = walkSpeed;
        movement->freezeX = freezeX;
        movement->freezeY = freezeY;
        movement->freezeZ = freezeZ;
        movement->enableTurning = enableForwardTurn;
    }
}

void ObjectiveNextTarget::OnDisable() {
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    if (!hub) return;
    engine::Ref<::ObjectivesManager> objectives = hub->ObjectivesManager();
    if (!objectives || !objectives->TargetIndicator()) return;
    // A later step may have moved the marker since: it is that step's now.
    if (objectives->targetPlacer.Get() != this) return;
    objectives->targetPlacer = {};
    objectives->TargetIndicator()->gameObject()->SetActive(false);
}

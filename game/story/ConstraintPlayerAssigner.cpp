/*
 * On enable, looks up the hero and the gameplay camera through the story hub and hands their
 * transforms to Assign, which writes them into the constraints. The two constraints are handled
 * independently, so a failure on one does not stop the other.
 */
#include "game/story/ConstraintPlayerAssigner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/story/StoryHub.h"

#include <string>

void ConstraintPlayerAssigner::Bind(engine::ClassBuilder<ConstraintPlayerAssigner>& b) {
    b.Field("positionConstraint", &ConstraintPlayerAssigner::positionConstraint)
        .Field("lookAtConstraint", &ConstraintPlayerAssigner::lookAtConstraint);
}

// Runs again at each enable, so switching the component off and on picks up the hub's present hero
// and camera.
void ConstraintPlayerAssigner::OnEnable() {
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    if (engine::PositionConstraint* position = positionConstraint.Get()) {
        // A missing hub ends up as a null source, so Assign reports it like a missing hero.
        engine::GameObject* player = hub ? hub->Player().Get() : nullptr;
        Assign(*position, player ? player->transform() : nullptr, "position", "player");
    }
    if (engine::LookAtConstraint* lookAt = lookAtConstraint.Get()) {
        engine::Camera* cam = hub ? hub->Cam().Get() : nullptr;
        Assign(*lookAt, cam ? cam->transform() : nullptr, "look-at", "gameplay camera");
    }
}

void ConstraintPlayerAssigner::Assign(engine::Constraint& constraint, engine::Transform* source, const char* what,
                                      const char* sourceName) {
    // Checked first because SetSource below writes to slot 0 and does not add one.
    if (constraint.SourceCount() == 0) {
        engine::Log::Error(std::string("ConstraintPlayerAssigner: the ") + what +
                               " constraint has no source slot to take the " + sourceName,
                           this);
        return;
    }
    if (!source) {
        engine::Log::Error(
            std::string("ConstraintPlayerAssigner: no ") + sourceName + " to point the " + what + " constraint at",
            this);
        return;
    }
    engine::ConstraintSource s;
    s.sourceTransform = source;
    s.weight = 1.0f;
    constraint.SetSource(0, s);
}

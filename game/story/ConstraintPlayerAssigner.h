#pragma once

#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Points a position constraint at the hero and a look-at constraint at the
// gameplay camera when it is enabled (source 0 of each, weight 1; the other
// sources stay), so cut-scene props follow the player and face the camera.
// Either constraint may be left out.
class ConstraintPlayerAssigner : public engine::Component {
    ENGINE_COMPONENT(ConstraintPlayerAssigner, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ConstraintPlayerAssigner>& b);

    engine::Ref<engine::PositionConstraint> positionConstraint;
    engine::Ref<engine::LookAtConstraint> lookAtConstraint;

protected:
    void OnEnable() override;

private:
    // Source 0 of the constraint becomes (source, 1); a constraint without a
    // source slot, or a missing source, is an error line and is left as it is.
    void Assign(engine::Constraint& constraint, engine::Transform* source, const char* what, const char* sourceName);
};

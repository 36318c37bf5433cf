#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rig/TargetGroup.h"

// Keeps one of every five spawned objects in a camera target group, so the
// camera frames the spawn area without chasing every object: the newest
// member it adds replaces the one it added before.
class CameraTargetGroupModifier : public engine::Component {
    ENGINE_COMPONENT(CameraTargetGroupModifier, engine::Component)

public:
    static void Bind(engine::ClassBuilder<CameraTargetGroupModifier>& b);

    void AddToTargetGroup(engine::GameObject* object);

    engine::Ref<engine::TargetGroup> targetGroup;
    int memberIndex = 0;  // objects offered so far
    engine::Ref<engine::Transform> lastTarget;
};

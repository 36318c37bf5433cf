#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// Turns an enemy, of whichever mover, into something the vacuum can take: it gets the
// capturable tag, stops moving, floats and becomes a trigger.
class MakeEnemySuckable : public engine::Component {
    ENGINE_COMPONENT(MakeEnemySuckable, engine::Component)

public:
    static void Bind(engine::ClassBuilder<MakeEnemySuckable>& b);

    // Nothing for an object that no longer exists; a missing body or
    // collider is a warning and the rest is still done.
    void Listener_SetUp(engine::Transform* obj);

    std::string overrideTag;
};

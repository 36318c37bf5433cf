#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

#include <glm/vec3.hpp>

// The bounce-capture thrower. Only what the mini-game's difficulty handler
// tunes is here so far (throws per burst, the bounce, the end-of-burst news);
// the thrower work fills the throwing in.
class ObjectThrower : public engine::Component {
    ENGINE_COMPONENT(ObjectThrower, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ObjectThrower>& b) {
        b.Field("maxThrows", &ObjectThrower::maxThrows).Field("bounceDirection", &ObjectThrower::bounceDirection);
    }

    int MaxThrows() const { return maxThrows; }
    // A new burst size starts the burst over.
    void SetMaxThrows(int value) {
        maxThrows = value;
        throwTimer = 0.0f;
        throwCount = 0;
    }

    int maxThrows = 3;
    glm::vec3 bounceDirection{0.0f};
    float throwTimer = 0.0f;
    int throwCount = 0;
    // Raised once a burst has ended.
    engine::Event<> onBurstComplete;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

// The hero's vacuum. Only its object is used so far (the shooter mode hides
// it); the vacuum work fills the capture in.
class SuckObject : public engine::Component {
    ENGINE_COMPONENT(SuckObject, engine::Component)

public:
    static void Bind(engine::ClassBuilder<SuckObject>&) {}
};

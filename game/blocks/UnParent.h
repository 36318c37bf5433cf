#pragma once

#include "engine/core/Component.h"

// When it starts, takes its object out from under its parent to the scene
// root, keeping its world pose, and names it after the parent ("Gate's
// Child"). An object without a parent is left as it is.
class UnParent : public engine::Component {
    ENGINE_COMPONENT(UnParent, engine::Component)

public:
    void Start() override;
};

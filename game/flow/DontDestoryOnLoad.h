#pragma once

#include "engine/core/Component.h"

// Keeps the object it sits on (and its children) alive across single-scene loads.
class DontDestoryOnLoad : public engine::Component {
    ENGINE_COMPONENT(DontDestoryOnLoad, engine::Component)

public:
    void Awake() override;
};

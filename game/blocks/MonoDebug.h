#pragma once

#include "engine/core/Component.h"

// Writes a debug line when it is enabled and when it is disabled, with its
// object as the line's context.
class MonoDebug : public engine::Component {
    ENGINE_COMPONENT(MonoDebug, engine::Component)

protected:
    void OnEnable() override;
    void OnDisable() override;
};

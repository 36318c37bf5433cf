#pragma once

#include <vector>

#include "engine/core/Component.h"

// When enabled, switches the children at the listed indices of its own
// transform on (enable) or off, in list order. An index past the children is
// an error and stops there; the children before it stay switched.
class ChildEnabler : public engine::Component {
    ENGINE_COMPONENT(ChildEnabler, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ChildEnabler>& b);

    std::vector<int> childIndex;
    bool enable = false;

    void OnEnable() override;
};

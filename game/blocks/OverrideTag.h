#pragma once

#include <string>

#include "engine/core/Component.h"

// When enabled, gives its own object the tag tagToOverride.
class OverrideTag : public engine::Component {
    ENGINE_COMPONENT(OverrideTag, engine::Component)

public:
    static void Bind(engine::ClassBuilder<OverrideTag>& b);

    std::string tagToOverride;

    void OnEnable() override;
};

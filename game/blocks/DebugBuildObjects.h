#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// Developers' screens that ship in the scenes but show only in a debug build
// (`lantern --debug-build`, or a build compiled without NDEBUG): when this
// component is enabled each listed object is switched on in a debug build and
// off otherwise, so a player's build never runs them.
class DebugBuildObjects : public engine::Component {
    ENGINE_COMPONENT(DebugBuildObjects, engine::Component)

public:
    static void Bind(engine::ClassBuilder<DebugBuildObjects>& b);

    std::vector<engine::Ref<engine::GameObject>> objects;

    void OnEnable() override;
};

#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace bench_support {

// A new object under `parent` (at the top level when none), keeping its local pose.
inline engine::GameObject* Child(engine::World& world, const char* name, engine::GameObject* parent) {
    engine::GameObject* g = world.CreateGameObject(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    return g;
}

}  // namespace bench_support

/*
 * Forwards layer lookups to the current world's physics, so a name may give another number once a
 * different world is current.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

int LayerMask::NameToLayer(const std::string& name) {
    return PhysicsSystem::Current().Simulation().Layers().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    return PhysicsSystem::Current().Simulation().Layers().LayerToName(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Layer 31 sets the sign bit, so the mask can be negative.
    return static_cast<int>(PhysicsSystem::Current().Simulation().Layers().GetMask(names));
}

}  // namespace engine

/*
 * Finds the pointer's receiver among the world's systems by its interface.
 */
#include "engine/input/PointerTarget.h"

#include "engine/core/World.h"

namespace engine {

PointerTarget* PointerTarget::Of(World& world) {
    return world.GetSystem<PointerTarget>();
}

}  // namespace engine

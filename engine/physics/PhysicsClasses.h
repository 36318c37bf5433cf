#pragma once

namespace engine {

// Registers the physics components and asset kinds (physic materials,
// collision meshes, terrains, physics settings). Safe to call more than once.
void RegisterPhysicsClasses();

}  // namespace engine

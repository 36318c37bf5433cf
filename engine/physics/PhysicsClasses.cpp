/*
 * Makes the physics component classes known to ClassRegistry and ties asset kind names to their
 * Load functions in AssetCatalogue, all in one call.
 */
#include "engine/physics/PhysicsClasses.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

void RegisterPhysicsClasses() {
    // Components are registered by type alone, with no name given here.
    ClassRegistry::Register<Rigidbody>();
    ClassRegistry::Register<Collider>();
    ClassRegistry::Register<BoxCollider>();
    ClassRegistry::Register<SphereCollider>();
    ClassRegistry::Register<CapsuleCollider>();
    ClassRegistry::Register<MeshCollider>();
    ClassRegistry::Register<TerrainCollider>();
    ClassRegistry::Register<BallJoint>();
    // Each kind is a name paired with the address of a static Load function; nothing is loaded by
    // this function itself. The name is the lookup key, so changing one also affects whatever
    // refers to that kind.
    AssetCatalogue::RegisterKind("physicMaterials", &PhysicMaterial::Load);
    AssetCatalogue::RegisterKind("collisionMeshes", &CollisionMesh::Load);
    AssetCatalogue::RegisterKind("terrains", &TerrainData::Load);
    AssetCatalogue::RegisterKind("physicsSettings", &PhysicsSettings::Load);
}

}  // namespace engine

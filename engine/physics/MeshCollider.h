#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

// Static ground and scenery made of triangles; under a rigid body it is
// refused with an error. Scene data: "sharedMesh" ({"asset": "name"}).
class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider, Collider)

public:
    static void Bind(ClassBuilder<MeshCollider>& b);

    const std::shared_ptr<CollisionMesh>& SharedMesh() const { return sharedMesh; }
    void SetSharedMesh(std::shared_ptr<CollisionMesh> value) { sharedMesh = std::move(value); }

    PhysicsShape MakeShape(const glm::vec3& lossyScale) const override;

    std::shared_ptr<CollisionMesh> sharedMesh;

private:
    // The mesh at the object's scale, made again only when either changes.
    mutable std::shared_ptr<const TriangleMeshData> scaled_;
    mutable const TriangleMeshData* scaledFrom_ = nullptr;
    mutable glm::vec3 scaledBy_{1.0f};
};

}  // namespace engine

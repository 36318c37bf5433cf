/*
 * Supplies the mesh's triangles as a shape, sharing the asset's own data at unit scale and a
 * cached scaled copy otherwise.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::Bind(ClassBuilder<MeshCollider>& b) {
    b.Field("sharedMesh", &MeshCollider::sharedMesh);
}

PhysicsShape MeshCollider::MakeShape(const glm::vec3& lossyScale) const {
    if (!sharedMesh) return PhysicsShape::TriangleMesh(nullptr);
    const TriangleMeshData* source = sharedMesh->data.get();
    if (lossyScale == glm::vec3(1.0f)) return PhysicsShape::TriangleMesh(sharedMesh->data);
    // The scale is compared exactly, so an object whose scale changes steadily copies the whole
    // vertex list each time its shape is made.
    if (!scaled_ || scaledFrom_ != source || scaledBy_ != lossyScale) {
        auto copy = std::make_shared<TriangleMeshData>(*source);
        for (glm::vec3& v : copy->vertices) v *= lossyScale;
        scaled_ = std::move(copy);
        scaledFrom_ = source;
        scaledBy_ = lossyScale;
    }
    return PhysicsShape::TriangleMesh(scaled_);
}

}  // namespace engine

/*
 * Turns terrain data into a height field shape, sharing the data at unit scale and otherwise using
 * a cached scaled copy.
 */
#include "engine/physics/TerrainCollider.h"

namespace engine {

void TerrainCollider::Bind(ClassBuilder<TerrainCollider>& b) {
    b.Field("terrainData", &TerrainCollider::terrainData);
}

PhysicsShape TerrainCollider::MakeShape(const glm::vec3& lossyScale) const {
    if (!terrainData) return PhysicsShape::HeightField(nullptr);
    const HeightFieldData* source = terrainData->data.get();
    if (lossyScale == glm::vec3(1.0f)) return PhysicsShape::HeightField(terrainData->data);
    // The copy is rebuilt when the source pointer or the scale changes. Scaling a copy leaves the
    // shared heights untouched for other users.
    if (!scaled_ || scaledFrom_ != source || scaledBy_ != lossyScale) {
        auto copy = std::make_shared<HeightFieldData>(*source);
        copy->cellSize *= glm::vec2(lossyScale.x, lossyScale.z);
        for (float& h : copy->heights) h *= lossyScale.y;
        scaled_ = std::move(copy);
        scaledFrom_ = source;
        scaledBy_ = lossyScale;
    }
    return PhysicsShape::HeightField(scaled_);
}

}  // namespace engine

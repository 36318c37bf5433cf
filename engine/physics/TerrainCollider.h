/*
 * Ties a collider to a height grid held by shared pointer, so one loaded grid can serve several
 * colliders, and declares the shape made from it for a given scale.
 */
#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

namespace engine {

// Static ground from a height grid. Scene data: "terrainData" ({"asset": "name"}).
class TerrainCollider final : public Collider {
    ENGINE_COMPONENT(TerrainCollider, Collider)

public:
    static void Bind(ClassBuilder<TerrainCollider>& b);

    const std::shared_ptr<engine::TerrainData>& TerrainData() const { return terrainData; }
    void SetTerrainData(std::shared_ptr<engine::TerrainData> value) { terrainData = std::move(value); }

    PhysicsShape MakeShape(const glm::vec3& lossyScale) const override;

    std::shared_ptr<engine::TerrainData> terrainData;

private:
    // Mutable so that const methods may replace them. scaledFrom_ is a raw pointer and keeps no
    // grid alive.
    mutable std::shared_ptr<const HeightFieldData> scaled_;
    mutable const HeightFieldData* scaledFrom_ = nullptr;
    mutable glm::vec3 scaledBy_{1.0f};
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

// Triangles for mesh colliders (and for the navigation build). Content lists
// them under "collisionMeshes" in content/assets/*.json:
//   {"collisionMeshes": {"Yard": {"vertices": [[0, 0, 0], [10, 0, 0], [0, 0, 10]], "indices": [0, 2, 1]}}}
class CollisionMesh final : public Asset {
public:
    std::shared_ptr<const TriangleMeshData> data = std::make_shared<TriangleMeshData>();

    static std::shared_ptr<Asset> Load(const std::string& name, const Json& json, std::string& error);
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

// A height grid for terrain colliders, starting at its object's origin and
// running along +x (columns) and +z (rows). Content lists them under
// "terrains" in content/assets/*.json:
//   {"terrains": {"Hills": {"columns": 3, "rows": 2, "cellSize": [10, 10], "heights": [0, 1, 0, 0, 2, 0]}}}
class TerrainData final : public Asset {
public:
    std::shared_ptr<const HeightFieldData> data = std::make_shared<HeightFieldData>();

    static std::shared_ptr<Asset> Load(const std::string& name, const Json& json, std::string& error);
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"

namespace engine {

class PhysicsWorld;

// The game's physics set-up: gravity, layer names and the layer pairs that
// never meet. A world's physics takes the asset named "PhysicsSettings" when
// it starts. Content: {"physicsSettings": {"PhysicsSettings": {
//   "gravity": [0, -9.81, 0], "queriesHitTriggers": true,
//   "layers": [{"index": 8, "name": "Player"}], "ignoreCollisions": [["Player", "Enemy"]]}}}
class PhysicsSettings final : public Asset {
public:
    struct LayerName {
        int index = 0;
        std::string name;
        template <class V>
        void Visit(V& v) {
            v("index", index);
            v("name", name);
        }
    };

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::vector<LayerName> layers;
    std::vector<std::vector<std::string>> ignoreCollisions;  // pairs of layer names

    template <class V>
    void Visit(V& v) {
        v("gravity", gravity);
        v("queriesHitTriggers", queriesHitTriggers);
        v("layers", layers);
        v("ignoreCollisions", ignoreCollisions);
    }

    void ApplyTo(PhysicsWorld& world) const;
    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);
};

}  // namespace engine

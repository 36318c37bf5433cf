#pragma once

#include "engine/core/Serial.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// Builds the objects of a scene or template file. Every type, field,
// reference and handler is checked; the first fault throws ContentError
// naming the file and the object path. The objects are not yet in the world.
class SceneLoader {
public:
    struct Options {
        bool isTemplate = false;
        // Called once the objects exist and before their fields are read
        // (a template registers its root here, so it may name itself).
        std::function<void(GameObject& root)> onCreated;
    };

    static std::vector<std::unique_ptr<GameObject>> Build(World& world, const Json& document, const std::string& file,
                                                          const Options& options);
    // Parses a JSON file; throws ContentError naming it.
    static Json ReadFile(const std::string& path);

private:
    static std::vector<std::unique_ptr<GameObject>> BuildChecked(World& world, const Json& document,
                                                                 const std::string& file, const Options& options);
};

}  // namespace engine

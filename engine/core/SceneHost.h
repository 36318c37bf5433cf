#pragma once

#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class SceneRuntime;
class AssetCatalogue;

// What the world needs of its scenes: the loaded ones, the scene of the
// persistent objects, a place for objects made in code, and the frame's
// scene-load phase. The scene folder (file loading, the build list, the
// asset catalogue) implements it; the world reaches that folder only
// through this interface.
class SceneHost {
public:
    virtual ~SceneHost() = default;

    virtual Scene* ActiveScene() const = 0;
    virtual Scene* PersistentScene() const = 0;
    virtual const std::vector<std::unique_ptr<Scene>>& Loaded() const = 0;
    // An empty scene for objects made in code before any load.
    virtual Scene& CreateScene(const std::string& name) = 0;
    virtual void RunPendingLoads() = 0;
    // Destroys every object of every scene (world teardown).
    virtual void UnloadAll() = 0;

    // The full runtime and catalogue, for code that includes their headers.
    virtual SceneRuntime& Runtime() = 0;
    virtual AssetCatalogue& Assets() = 0;
};

// Made once per world at its birth. The scene folder defines it; it is built
// into the same library as the core, which only knows this declaration.
std::unique_ptr<SceneHost> MakeSceneHost(World& world);

}  // namespace engine

#pragma once

#include "engine/core/Event.h"
#include "engine/core/Serial.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>

namespace engine {

class World;

// Scene loading as game code calls it, on the current world.
struct SceneManager {
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);  // a loaded scene, or null
    static bool IsSceneLoaded(const std::string& name);

    // Raised when a scene has loaded and its objects are awake; each world
    // has its own (there must be one).
    static Event<Scene&, LoadSceneMode>& SceneLoaded();
    static Event<Scene&, LoadSceneMode>& SceneLoaded(World& world);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LoadSceneMode, {engine::LoadSceneMode::Single, "Single"},
                  {engine::LoadSceneMode::Additive, "Additive"})

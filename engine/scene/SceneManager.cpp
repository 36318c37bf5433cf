/*
 * Gives game code static access to the scenes of the current world by forwarding each call to that
 * world's scene host. Loading and the event without an argument go through World::Require, while
 * the queries use World::Current and answer null, 0 or false when there is no world. The loaded
 * event sits in a slot of its world, so listeners and the raise in SceneRuntime::LoadNow meet at
 * the same object.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/World.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { World::Require().Scenes().LoadScene(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return World::Require().Scenes().LoadSceneAsync(name, mode);
}

Scene* SceneManager::GetActiveScene() {
    World* w = World::Current();
    return w ? w->Scenes().ActiveScene() : nullptr;
}

int SceneManager::SceneCount() {
    World* w = World::Current();
    return w ? w->Scenes().SceneCount() : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
    World* w = World::Current();
    return w ? w->Scenes().SceneAt(index) : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    World* w = World::Current();
    return w ? w->Scenes().SceneByName(name) : nullptr;
}

bool SceneManager::IsSceneLoaded(const std::string& name) {
    // A scene is listed before its objects are activated, so finding it by name is not enough; the
    // flag turns true after activation.
    Scene* s = GetSceneByName(name);
    return s && s->IsLoaded();
}

namespace {
// The scene manager's events belong to the world whose scenes they report.
struct SceneManagerEvents {
    Event<Scene&, LoadSceneMode> sceneLoaded;
};
}  // namespace

Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() {
    return SceneLoaded(World::Require());
}

Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded(World& world) {
    return world.Slots().Get<SceneManagerEvents>().sceneLoaded;
}

}  // namespace engine

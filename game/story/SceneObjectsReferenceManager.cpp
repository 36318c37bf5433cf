/*
 * Builds a map from name to object on demand and answers lookups from it. Find and SceneReferences
 * share that map, so once it holds an entry, later additions to sceneObjects are not picked up.
 */
#include "game/story/SceneObjectsReferenceManager.h"

#include "engine/core/SceneInstance.h"

void SceneObjectsReferenceManager::Bind(engine::ClassBuilder<SceneObjectsReferenceManager>& b) {
    b.Field("sceneObjects", &SceneObjectsReferenceManager::sceneObjects);
}

engine::Ref<SceneObjectsReferenceManager> SceneObjectsReferenceManager::Instance() {
    return engine::SceneInstance<SceneObjectsReferenceManager>::Get();
}

void SceneObjectsReferenceManager::Awake() { engine::SceneInstance<SceneObjectsReferenceManager>::Register(*this); }

const std::map<std::string, engine::Ref<engine::GameObject>>& SceneObjectsReferenceManager::SceneReferences() {
    // An empty map counts as not yet filled, so while the list holds no live object each request
    // scans it again.
    if (!sceneReferences.empty()) return sceneReferences;
    for (const engine::Ref<engine::GameObject>& object : sceneObjects)
        if (object) sceneReferences.emplace(object->Name(), object);
    return sceneReferences;
}

engine::GameObject* SceneObjectsReferenceManager::Find(const std::string& identifier) {
    const auto& references = SceneReferences();
    auto it = references.find(identifier);
    return it == references.end() ? nullptr : it->second.Get();
}

/*
 * Resolves two lists of names through the scene's SceneObjectsReferenceManager and sets the
 * objects found active or inactive each time the component is enabled; disabling it does not undo
 * the switch.
 */
#include "game/story/SceneObjectsEnabler.h"

#include "engine/core/Log.h"
#include "game/story/SceneObjectsReferenceManager.h"

void SceneObjectsEnabler::Bind(engine::ClassBuilder<SceneObjectsEnabler>& b) {
    b.Field("identifiersToEnable", &SceneObjectsEnabler::identifiersToEnable)
        .Field("identifiersToDisable", &SceneObjectsEnabler::identifiersToDisable);
}

void SceneObjectsEnabler::OnEnable() {
    // Empty lists return before the lookup, so a component with nothing to switch logs no error in
    // a scene without a reference manager.
    if (identifiersToEnable.empty() && identifiersToDisable.empty()) return;
    engine::Ref<SceneObjectsReferenceManager> references = SceneObjectsReferenceManager::Instance();
    if (!references) {
        engine::Log::Error("SceneObjectsEnabler: no SceneObjectsReferenceManager in the scene; no object is switched",
                           this);
        return;
    }
    for (const std::string& identifier : identifiersToEnable)
        if (engine::GameObject* object = references->Find(identifier)) object->SetActive(true);
    for (const std::string& identifier : identifiersToDisable)
        if (engine::GameObject* object = references->Find(identifier)) object->SetActive(false);
}

// The names come out in ascending order because they are read from a std::map; without a reference
// manager the list is empty.
std::vector<std::string> SceneObjectsEnabler::GetVectorValues() const {
    std::vector<std::string> values;
    if (engine::Ref<SceneObjectsReferenceManager> references = SceneObjectsReferenceManager::Instance())
        for (const auto& [identifier, object] : references->SceneReferences()) values.push_back(identifier);
    return values;
}

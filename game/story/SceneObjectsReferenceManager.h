#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>
#include <vector>

// Lets objects made at run time (objective copies, cut-scenes) address the
// objects of the scene they play in: each listed object is known by its name.
// One per play scene.
class SceneObjectsReferenceManager : public engine::Component {
    ENGINE_COMPONENT(SceneObjectsReferenceManager, engine::Component)

public:
    static void Bind(engine::ClassBuilder<SceneObjectsReferenceManager>& b);

    // The one registered last while it lives, else the first active one in
    // the loaded scenes (kept from then on); none without one.
    static engine::Ref<SceneObjectsReferenceManager> Instance();

    // Identifier -> object, filled from sceneObjects on the first request
    // that finds any (later renames do not change it; a destroyed object's
    // entry reads as none). With two listed objects of one name, the first
    // listed keeps it.
    const std::map<std::string, engine::Ref<engine::GameObject>>& SceneReferences();
    // The object an identifier names; none for an unknown identifier. Never
    // adds an entry.
    engine::GameObject* Find(const std::string& identifier);

    std::vector<engine::Ref<engine::GameObject>> sceneObjects;

protected:
    void Awake() override;

private:
    std::map<std::string, engine::Ref<engine::GameObject>> sceneReferences;
};

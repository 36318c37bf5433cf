#include "game/blocks/DebugBuildObjects.h"

#include "engine/core/GameObject.h"
#include "engine/render/DebugBuild.h"

void DebugBuildObjects::Bind(engine::ClassBuilder<DebugBuildObjects>& b) {
    b.Field("objects", &DebugBuildObjects::objects);
}

void DebugBuildObjects::OnEnable() {
    const bool on = engine::DebugBuild::IsOn();
    // A copy: switching an object on runs its components' callbacks.
    const auto targets = objects;
    for (const auto& target : targets)
        if (engine::GameObject* object = target.Get()) object->SetActive(on);
}

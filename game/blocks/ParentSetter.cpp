/*
 * Reparents a transform when its handler is called, then clears its local pose if asked to.
 */
#include "game/blocks/ParentSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void ParentSetter::Bind(engine::ClassBuilder<ParentSetter>& b) {
    b.Field("parent", &ParentSetter::parent)
        .Field("child", &ParentSetter::child)
        .Field("resetPosition", &ParentSetter::resetPosition)
        .Handler("Listener_SetUp", &ParentSetter::Listener_SetUp);
}

void ParentSetter::Listener_SetUp() {
    engine::Transform* c = child.Get();
    if (!c) {
        engine::Log::Error("ParentSetter: no child to move", this);
        return;
    }
    engine::Log::Debug("SetUp", c);
    c->SetParent(parent.Get(), true);
    if (!resetPosition) return;
    // Local values are relative to the new parent, so this must follow SetParent, whose keeping of
    // the world pose would overwrite them. The scale is not reset.
    c->SetLocalPosition(glm::vec3(0.0f));
    c->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

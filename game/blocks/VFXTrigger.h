#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/blocks/VFXHolder.h"

// Plays one effect type from the scene's holder when the scene data calls
// it: at its own pose or at a transform's, with or without rotation, under
// the holder or under that transform.
class VFXTrigger : public engine::Component {
    ENGINE_COMPONENT(VFXTrigger, engine::Component)

public:
    static void Bind(engine::ClassBuilder<VFXTrigger>& b);

    void Listener_DoVFX();
    // Nothing when the transform is none or destroyed.
    void Listener_DoVFX(engine::Transform* target);
    void Listener_DoVFXNoRotation();
    void Listener_DoVFXNoRotation(engine::Transform* target);
    // The effect follows the transform until it is played elsewhere.
    void Listener_DoVFXNoRotationParent(engine::Transform* target);

    VFXHolder::VFXType vFXType = VFXHolder::VFXType::hit;
    glm::vec3 scaleOverride{1.0f, 1.0f, 1.0f};

private:
    void Play(const glm::vec3& position, const glm::quat& rotation, engine::Transform* parent);
    bool reportedNoHolder_ = false;
};

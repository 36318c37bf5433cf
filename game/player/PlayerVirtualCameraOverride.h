#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rig/VirtualCamera.h"

// A set of targets, offsets and recentering settings for the player's
// follow camera, pushed into it whenever this component is enabled and
// again whenever a scene event hands it a new target. Enabling several in
// turn leaves the last one's settings; disabling one restores nothing.
class PlayerVirtualCameraOverride : public engine::Component {
    ENGINE_COMPONENT(PlayerVirtualCameraOverride, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerVirtualCameraOverride>& b);

    // Applies every setting to the scene's follow camera; the parts of the
    // rig that are missing (no follow camera, no body) are skipped.
    void SetUpOverrides();
    void Listener_SetUpLookAt(engine::Transform* target);
    void Listener_SetUpFollow(engine::Transform* target);

    engine::Ref<engine::VirtualCamera> player_VC;
    engine::Ref<engine::Transform> lookAtTarget;
    engine::Ref<engine::Transform> followTarget;
    glm::vec3 followOffset{5.56f, 2.39f, 3.29f};        // metres
    glm::vec3 trackedObjectOffset{1.36f, 0.91f, 0.0f};  // metres
    float headingBias = 110.0f;                         // degrees
    float recenterWaitTime = 0.0f;                      // seconds
    float recenterTime = 0.0f;                          // seconds
    bool recenterEnabled = false;
    float accelTime = 0.5f;   // seconds
    float decelSpeed = 0.1f;  // seconds, the horizontal axis's deceleration time

protected:
    void OnEnable() override;
};

#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/rig/CameraPose.h"

namespace engine {

class AimBody;
class OrbitalFollowBody;

// A camera the rig can put the real camera on: it follows one target and
// looks at another. Its bodies beside it on the same object say how: the
// orbital follow body places it round the follow target, the aim body turns
// it toward the look-at target; without them it keeps its own transform.
// While it is active and enabled, the brains of the world choose among such
// cameras by priority (ties go to the one enabled last).
//
// Scene data: "priority", "follow" and "lookAt" ({"ref": ...} of a transform).
class VirtualCamera final : public Component {
    ENGINE_COMPONENT(VirtualCamera, Component)

public:
    static void Bind(ClassBuilder<VirtualCamera>& b);

    int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }
    Transform* Follow() const { return follow.Get(); }
    void SetFollow(Transform* target) { follow = target; }
    Transform* LookAt() const { return lookAt.Get(); }
    void SetLookAt(Transform* target) { lookAt = target; }

    // The bodies on this camera's object, none when it has no such body.
    OrbitalFollowBody* GetOrbitalBody() const;
    AimBody* GetAimBody() const;

    // The pose worked out at the last update (its own transform's before the first).
    CameraPose State() const;
    // Works the pose out and moves the camera's own object there; a second
    // call in the same rig pass (two brains sharing a camera) changes nothing.
    void UpdateCameraState(float dtSeconds, std::uint64_t rigPass);

    // Grows each time the camera is enabled: which of two was enabled last.
    std::uint64_t EnableStamp() const { return enableStamp_; }
    void SetEnableStamp(std::uint64_t stamp) { enableStamp_ = stamp; }

    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraPose state_;
    bool stateValid_ = false;
    std::uint64_t lastPass_ = 0;
    std::uint64_t enableStamp_ = 0;
};

}  // namespace engine

/*
 * Works out one camera pose per rig pass in two stages: the orbital body gives a pose from the
 * follow target, then the aim body replaces the rotation. The result is cached for State and also
 * written to the camera's own transform. Enabling enters the camera in the world's rig system,
 * disabling takes it out.
 */
#include "engine/rig/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/rig/AimBody.h"
#include "engine/rig/OrbitalFollowBody.h"
#include "engine/rig/RigSystem.h"

namespace engine {

void VirtualCamera::Bind(ClassBuilder<VirtualCamera>& b) {
    b.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Handler("SetPriority", &VirtualCamera::SetPriority);
}

void VirtualCamera::OnEnable() {
    if (World* w = gameObject()->GetWorld()) RigSystem::Of(*w).Register(*this);
}

void VirtualCamera::OnDisable() {
    if (World* w = gameObject()->GetWorld())
        if (RigSystem* s = w->GetSystem<RigSystem>()) s->Unregister(*this);
}

OrbitalFollowBody* VirtualCamera::GetOrbitalBody() const {
    return GetComponent<OrbitalFollowBody>();
}

AimBody* VirtualCamera::GetAimBody() const {
    return GetComponent<AimBody>();
}

CameraPose VirtualCamera::State() const {
    if (stateValid_) return state_;
    return {transform()->Position(), transform()->Rotation()};
}

void VirtualCamera::UpdateCameraState(float dtSeconds, std::uint64_t rigPass) {
    // stateValid_ is tested as well so that the first call does its work whatever pass number it
    // brings, even the 0 that lastPass_ starts with.
    if (stateValid_ && rigPass == lastPass_) return;
    lastPass_ = rigPass;

    Transform* own = transform();
    // This starting pose stands when there is no target or no enabled body for it.
    CameraPose pose{own->Position(), own->Rotation()};
    if (const Transform* f = follow.Get()) {
        if (OrbitalFollowBody* body = GetOrbitalBody(); body && body->Enabled()) pose = body->Evaluate(*f, dtSeconds);
    }
    if (const Transform* l = lookAt.Get()) {
        // Aiming comes second because it needs the position the orbital body has just chosen.
        if (AimBody* aim = GetAimBody(); aim && aim->Enabled())
            pose.rotation = aim->Aim(pose.position, *l, pose.rotation);
    }
    state_ = pose;
    stateValid_ = true;
    own->SetPositionAndRotation(pose.position, pose.rotation);
}

}  // namespace engine

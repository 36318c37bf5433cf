/*
 * Gives the other components one place to reach the follow camera's rig. Awake makes this
 * component the one Instance() can find, and the body getters and SetTarget then work through
 * playerCamera, doing nothing while it is empty.
 */
#include "game/player/PlayerVirtualCamera.h"

#include "engine/core/SceneInstance.h"

void PlayerVirtualCamera::Bind(engine::ClassBuilder<PlayerVirtualCamera>& b) {
    b.Field("playerCamera", &PlayerVirtualCamera::playerCamera)
        .Field("enabledRecenter", &PlayerVirtualCamera::enabledRecenter)
        .Handler("SetTarget", &PlayerVirtualCamera::SetTarget)
        .Handler("SetEnabledRecenter", &PlayerVirtualCamera::SetEnabledRecenter);
}

void PlayerVirtualCamera::Awake() {
    // Registered as it is created, so the overrides further down the scene
    // file reach this one while the scene loads.
    engine::SceneInstance<PlayerVirtualCamera>::Register(*this);
}

engine::Ref<PlayerVirtualCamera> PlayerVirtualCamera::Instance() {
    return engine::SceneInstance<PlayerVirtualCamera>::Get();
}

// Fetched on first use and kept; when the kept reference reads empty, the next call asks the
// camera again. Callers must expect null, which is the result without a camera.
engine::OrbitalFollowBody* PlayerVirtualCamera::OrbitBody() {
    if (!orbitBody && playerCamera) orbitBody = playerCamera->GetOrbitalBody();
    return orbitBody.Get();
}

engine::AimBody* PlayerVirtualCamera::AimBody() {
    if (!aimBody && playerCamera) aimBody = playerCamera->GetAimBody();
    return aimBody.Get();
}

void PlayerVirtualCamera::SetTarget(engine::Transform* target) {
    if (!playerCamera) return;
    playerCamera->SetLookAt(target);
    playerCamera->SetFollow(target);
}

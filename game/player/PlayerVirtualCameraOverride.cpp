/*
 * Pushes one stored set of camera settings into the scene's follow camera. Enabling and both
 * target listeners end in SetUpOverrides, which finds the camera through PlayerVirtualCamera,
 * writes the targets to the virtual camera and then the offsets, recentering and axis times to its
 * aim and orbital bodies. Nothing is read back, so the values there before are lost.
 */
#include "game/player/PlayerVirtualCameraOverride.h"

#include "game/player/PlayerVirtualCamera.h"

void PlayerVirtualCameraOverride::Bind(engine::ClassBuilder<PlayerVirtualCameraOverride>& b) {
    b.Field("lookAtTarget", &PlayerVirtualCameraOverride::lookAtTarget)
        .Field("followTarget", &PlayerVirtualCameraOverride::followTarget)
        .Field("followOffset", &PlayerVirtualCameraOverride::followOffset)
        .Field("trackedObjectOffset", &PlayerVirtualCameraOverride::trackedObjectOffset)
        .Field("headingBias", &PlayerVirtualCameraOverride::headingBias)
        .Field("recenterWaitTime", &PlayerVirtualCameraOverride::recenterWaitTime)
        .Field("recenterTime", &PlayerVirtualCameraOverride::recenterTime)
        .Field("recenterEnabled", &PlayerVirtualCameraOverride::recenterEnabled)
        .Field("accelTime", &PlayerVirtualCameraOverride::accelTime)
        .Field("decelSpeed", &PlayerVirtualCameraOverride::decelSpeed)
        .Handler("SetUpOverrides", &PlayerVirtualCameraOverride::SetUpOverrides)
        .Handler("Listener_SetUpLookAt", &PlayerVirtualCameraOverride::Listener_SetUpLookAt)
        .Handler("Listener_SetUpFollow", &PlayerVirtualCameraOverride::Listener_SetUpFollow);
}

void PlayerVirtualCameraOverride::OnEnable() {
    SetUpOverrides();
}

void PlayerVirtualCameraOverride::Listener_SetUpLookAt(engine::Transform* target) {
    // Stored before the push, so the new target also serves each later enabling. The push resends
    // the whole set, not just this target.
    lookAtTarget = target;
    SetUpOverrides();
}

void PlayerVirtualCameraOverride::Listener_SetUpFollow(engine::Transform* target) {
    followTarget = target;
    SetUpOverrides();
}

void PlayerVirtualCameraOverride::SetUpOverrides() {
    engine::Ref<PlayerVirtualCamera> follow = PlayerVirtualCamera::Instance();
    // Looked up again at each push and emptied when there is no follow camera, so player_VC does
    // not hold on to one from an earlier push.
    player_VC = follow ? follow->PlayerCamera() : engine::Ref<engine::VirtualCamera>();
    if (player_VC) {
        // Set even when none: an override without targets clears the rig's.
        player_VC->SetFollow(followTarget.Get());
        player_VC->SetLookAt(lookAtTarget.Get());
    }
    if (!follow) return;
    if (engine::AimBody* aim = follow->AimBody()) aim->trackedObjectOffset = trackedObjectOffset;
    engine::OrbitalFollowBody* orbit = follow->OrbitBody();
    if (orbit) {
        orbit->followOffset = followOffset;
        orbit->recentering.waitTime = recenterWaitTime;
        orbit->recentering.recenteringTime = recenterTime;
    }
    // Called whether or not there is an orbital body, which is why the check for a missing one
    // comes after it and not in the block above.
    follow->SetEnabledRecenter(recenterEnabled);
    if (!orbit) return;
    // Written after the call above, so on the orbital body this value is the one that stands.
    orbit->recentering.enabled = recenterEnabled;
    orbit->headingBias = headingBias;
    orbit->horizontalAxis.accelTime = accelTime;
    orbit->horizontalAxis.decelTime = decelSpeed;
}

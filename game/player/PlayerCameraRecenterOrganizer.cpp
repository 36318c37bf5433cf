/*
 * Turns a press or lift into the recentering flag of the follow camera's orbital body. A lift sets
 * it only if EnabledRecenter() allows it; without a camera or body nothing changes.
 */
#include "game/player/PlayerCameraRecenterOrganizer.h"

#include "game/player/PlayerVirtualCamera.h"

void PlayerCameraRecenterOrganizer::Bind(engine::ClassBuilder<PlayerCameraRecenterOrganizer>& b) {
    b.Handler("Listener_UpdateRecenter", &PlayerCameraRecenterOrganizer::Listener_UpdateRecenter);
}

void PlayerCameraRecenterOrganizer::Listener_UpdateRecenter(bool pointerDown) {
    engine::Ref<PlayerVirtualCamera> follow = PlayerVirtualCamera::Instance();
    if (!follow) return;
    engine::OrbitalFollowBody* orbit = follow->OrbitBody();
    if (!orbit) return;
    orbit->recentering.enabled = !pointerDown && follow->EnabledRecenter();
}

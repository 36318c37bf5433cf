#include "game/player/OrbitCameraInputApplier.h"

#include "game/player/PlayerHub.h"

void OrbitCameraInputApplier::Bind(engine::ClassBuilder<OrbitCameraInputApplier>& b) {
    b.Field("orbitCamera", &OrbitCameraInputApplier::orbitCamera)
        .Field("uIInputMapper", &OrbitCameraInputApplier::uIInputMapper)
        .Handler("OnCameraInputEnableChanged", &OrbitCameraInputApplier::OnCameraInputEnableChanged)
        .Handler("OnAimInputEnableChanged", &OrbitCameraInputApplier::OnAimInputEnableChanged);
}

namespace {
engine::Ref<GameHUDManager> TouchControls() {
    engine::Ref<PlayerHub> hub = PlayerHub::Instance();
    return hub ? hub->ControllerHud() : engine::Ref<GameHUDManager>();
}
}  // namespace

void OrbitCameraInputApplier::Start() {
    // Without a hub or its touch controls there is nothing to listen to; the
    // frame update still falls back to the camera-look area once one exists.
    engine::Ref<GameHUDManager> hud = TouchControls();
    if (!hud) return;
    if (engine::Ref<UIInputMapper> camera = hud->CameraInput())
        camera->onActiveStateChange.AddListener(this, &OrbitCameraInputApplier::OnCameraInputEnableChanged);
    if (engine::Ref<UIInputMapper> aim = hud->AimInput())
        aim->onActiveStateChange.AddListener(this, &OrbitCameraInputApplier::OnAimInputEnableChanged);
}

void OrbitCameraInputApplier::OnCameraInputEnableChanged(bool enabled) {
    if (!enabled) return;
    if (engine::Ref<GameHUDManager> hud = TouchControls()) uIInputMapper = hud->CameraInput();
}

void OrbitCameraInputApplier::OnAimInputEnableChanged(bool enabled) {
    if (!enabled) return;
    if (engine::Ref<GameHUDManager> hud = TouchControls()) uIInputMapper = hud->AimInput();
}

void OrbitCameraInputApplier::LateUpdate() {
    if (!orbitBody && orbitCamera) orbitBody = orbitCamera->GetOrbitalBody();
    if (!orbitBody) return;
    if (!uIInputMapper)
        if (engine::Ref<GameHUDManager> hud = TouchControls()) uIInputMapper = hud->CameraInput();
    // An area that is switched off or hidden (behind a screen, say) keeps the
    // last motion of a hold it never saw end; it must not keep the camera
    // spinning, so it drives nothing.
    const bool live = uIInputMapper && uIInputMapper->IsActiveAndEnabled();
    orbitBody->horizontalAxis.inputValue = live ? uIInputMapper->InputVector().x : 0.0f;
}

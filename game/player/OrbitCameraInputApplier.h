#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rig/OrbitalFollowBody.h"
#include "engine/rig/VirtualCamera.h"
#include "game/player/UIInputMapper.h"

// Orbits a virtual camera round the hero by dragging: every frame the
// horizontal part of the active drag area's direction becomes the orbital
// body's horizontal axis input. The area switched on last (the camera-look
// area, or the aim area in shooter mode) is the one that drives it. The
// input goes in at late update, after every area measured this frame's
// motion whatever the order of updates, and before the rig moves the camera.
class OrbitCameraInputApplier : public engine::Component {
    ENGINE_COMPONENT(OrbitCameraInputApplier, engine::Component)

public:
    static void Bind(engine::ClassBuilder<OrbitCameraInputApplier>& b);

    void OnCameraInputEnableChanged(bool enabled);
    void OnAimInputEnableChanged(bool enabled);
    // The drag area driving the orbit now; none until the first frame.
    engine::Ref<::UIInputMapper> Source() const { return uIInputMapper; }

    engine::Ref<engine::VirtualCamera> orbitCamera;
    engine::Ref<::UIInputMapper> uIInputMapper;  // the source; scene data may name the first one
    engine::Ref<engine::OrbitalFollowBody> orbitBody;

protected:
    void Start() override;
    void LateUpdate() override;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

// Holds a play scene's real gameplay camera, so the screen registry can
// switch it off while a 3D screen shows and on again for a flat one.
class GamePlayCameraHolder : public engine::Component {
    ENGINE_COMPONENT(GamePlayCameraHolder, engine::Component)

public:
    static void Bind(engine::ClassBuilder<GamePlayCameraHolder>& b);

    // The registered holder while it lives, else the first one found in the
    // loaded scenes (kept from then on); none when no scene has one.
    static engine::Ref<GamePlayCameraHolder> Instance();

    engine::Ref<engine::Camera> GamePlayCamera() const { return gamePlayCamera; }
    // Activates or deactivates the held camera's object; the camera's own
    // settings are left alone.
    void EnableCamera(bool enable = true);

    engine::Ref<engine::Camera> gamePlayCamera;

protected:
    void Awake() override;
};

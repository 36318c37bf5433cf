#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/flow/PlayHub.h"
#include "game/player/GameHUDManager.h"

// The part of the play scene's hub that the hero's own components need: the
// hero, the gameplay camera and the touch controls. The hub itself
// (GameManager) builds on it, so these folders reach the hero without
// knowing the story or the screens above them.
class PlayerHub : public PlayHub {
    ENGINE_COMPONENT(PlayerHub, PlayHub)

public:
    static void Bind(engine::ClassBuilder<PlayerHub>& b);
    // Only the hub itself (GameManager) is placed in a scene.
    ~PlayerHub() override = 0;

    // The hub created last while it lives, else the first one in the loaded
    // scenes (kept from then on); none in a scene without one.
    static engine::Ref<PlayerHub> Instance();

    engine::Ref<engine::GameObject> Player() const { return player; }
    engine::Ref<engine::Camera> Cam() const { return cam; }
    engine::Ref<GameHUDManager> ControllerHud() const { return controllerHud; }

    engine::Ref<GameHUDManager> controllerHud;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> cam;

protected:
    void Awake() override;
};

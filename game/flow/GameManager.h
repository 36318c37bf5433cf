#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/menus/GameHUDManager.h"
#include "game/menus/HUDMenu.h"
#include "game/story/GameEnding.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/PathDrawer.h"

// The hub of a play scene, through which its components reach each other:
// the hero, the gameplay camera, the touch controls, the path drawer, the
// objectives, the end-of-play handler and the HUD screen. Creating it
// silences the home music and then starts the scene's objectives (which may
// start music of their own), so loading a play scene is enough to begin
// play; the screen registry must therefore come before the hub in the scene
// file.
class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager, engine::Component)

public:
    static void Bind(engine::ClassBuilder<GameManager>& b);

    // The hub created last while it lives, else the first one in the loaded
    // scenes (kept from then on); none in a scene without one.
    static engine::Ref<GameManager> Instance();

    engine::Ref<engine::GameObject> Player() const { return player; }
    engine::Ref<engine::Camera> Cam() const { return cam; }
    engine::Ref<GameHUDManager> ControllerHud() const { return controllerHud; }
    engine::Ref<::PathDrawer> PathDrawer() const { return pathDrawer; }
    engine::Ref<::ObjectivesManager> ObjectivesManager() const { return objectivesManager; }
    engine::Ref<::GameEnding> GameEnding() const { return gameEnding; }
    void SetGameEnding(engine::Ref<::GameEnding> value) { gameEnding = std::move(value); }
    // The HUD screen, taken from the registry's current screen on first use
    // and kept; none (and asked again next time) while another screen is
    // current and the HUD was never taken.
    engine::Ref<HUDMenu> HudMenu();

    engine::Ref<::PathDrawer> pathDrawer;
    engine::Ref<::ObjectivesManager> objectivesManager;
    engine::Ref<::GameEnding> gameEnding;
    engine::Ref<GameHUDManager> controllerHud;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> cam;

protected:
    void Awake() override;

private:
    engine::Ref<HUDMenu> hUDMenu;
};

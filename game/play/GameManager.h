#pragma once

#include "engine/core/Ref.h"
#include "game/menus/HUDMenu.h"
#include "game/story/StoryHub.h"

// The hub of a play scene, through which its components reach each other:
// the hero, the gameplay camera, the touch controls, the path drawer, the
// objectives, the end-of-play handler and the HUD screen. The folders below
// the hub read the parts they know (PlayerHub, StoryHub). Creating it
// silences the home music and then starts the scene's objectives (which may
// start music of their own), so loading a play scene is enough to begin
// play; the screen registry must therefore come before the hub in the scene
// file.
class GameManager : public StoryHub {
    ENGINE_COMPONENT(GameManager, StoryHub)

public:
    static void Bind(engine::ClassBuilder<GameManager>& b);

    // The hub created last while it lives, else the first one in the loaded
    // scenes (kept from then on); none in a scene without one.
    static engine::Ref<GameManager> Instance();

    // The HUD screen, taken from the registry's current screen on first use
    // and kept; none (and asked again next time) while another screen is
    // current and the HUD was never taken.
    engine::Ref<HUDMenu> HudMenu();

protected:
    void Awake() override;
    Hud HudState() override;

private:
    engine::Ref<HUDMenu> hUDMenu;
};

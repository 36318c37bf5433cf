#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class FillBar;

// The play scene's hub as the ground floor knows it. Gameplay that waits for
// the HUD screen (counters, timers, the organisers, the boss) asks it here
// without knowing the screens; the hub itself (GameManager) answers from
// above them. The HUD's labels and bars then follow the play events.
class PlayHub : public engine::Component {
    ENGINE_COMPONENT(PlayHub, engine::Component)

public:
    // What the hub says of its HUD screen.
    struct Hud {
        bool hub = false;    // there is a hub to ask
        bool up = false;     // it has taken its HUD screen
        FillBar* playerHealthBar = nullptr;  // that screen's bar for the hero's health
    };

    static void Bind(engine::ClassBuilder<PlayHub>& b);
    // Only the hub itself (GameManager) is placed in a scene.
    ~PlayHub() override = 0;

    // The hub created last while it lives, else the first one in the loaded
    // scenes (kept from then on); none in a scene without one.
    static engine::Ref<PlayHub> Instance();
    // The current hub's answer; no hub when there is none.
    static Hud AskHud();

protected:
    void Awake() override;
    virtual Hud HudState() = 0;
};

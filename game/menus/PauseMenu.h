#pragma once

#include "game/menus/Menu.h"

// The pause screen, opened from the HUD: game time stands still while it
// is open; it offers resume, options (time stays stopped) and exit to the
// home scene.
class PauseMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(PauseMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<PauseMenu>& b);

    void Listener_ResumeBtn();
    void Listener_OptionBtn();
    void Listener_ExitBtn();

protected:
    void OnMenuOpen() override;

private:
};

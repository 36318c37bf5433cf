#pragma once

namespace MenuSystem {
class MenuManager;
}

// The screens that follow play: the registry hears the play events and
// opens the HUD as an objective starts, the complete screen as it is
// completed, the failed screen as the hero is caught and the results as a
// mini-game ends. Only the scene's current registry acts, so a registry kept
// across scenes never opens a screen twice.
struct PlayScreens {
    static void Listen(MenuSystem::MenuManager& registry);
};

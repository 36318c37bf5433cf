#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/menus/Menu.h"
#include "game/menus/MiniGameMenuCard.h"

// The home scene's list of mini-games: one card per mini-game of the story,
// more cards copied from the first as needed.
class MiniGameMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(MiniGameMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<MiniGameMenu>& b);

    void Listener_BackBtn();

    std::vector<engine::Ref<MiniGameMenuCard>> miniGameMenuCards;

protected:
    void OnMenuOpen() override;
};

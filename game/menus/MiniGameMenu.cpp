/*
 * Fills the mini-game list on opening by giving each story record to the card at the same index,
 * adding cards when there are too few. The back button closes this screen before it opens Home.
 */
#include "game/menus/MiniGameMenu.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/menus/MenuManager.h"
#include "game/story/StoryManager.h"

void MiniGameMenu::Bind(engine::ClassBuilder<MiniGameMenu>& b) {
    b.Field("miniGameMenuCards", &MiniGameMenu::miniGameMenuCards).Handler("Listener_BackBtn", &MiniGameMenu::Listener_BackBtn);
}

void MiniGameMenu::OnMenuOpen() {
    engine::Ref<StoryManager> story = StoryManager::Instance();
    if (!story) {
        engine::Log::Error("The mini-game list has no story to list", this);
        return;
    }
    const std::vector<StoryManager::StoryData>& games = story->MiniGames();
    for (std::size_t i = 0; i < games.size(); ++i) {
        // With 2 cards and 4 games, indexes 2 and 3 get copies of the first card under that card's
        // own parent. They stay in the vector, so the next opening finds 4 cards and adds none.
        if (i >= miniGameMenuCards.size()) {
            MiniGameMenuCard* model = miniGameMenuCards.empty() ? nullptr : miniGameMenuCards.front().Get();
            if (!model) {
                engine::Log::Error("The mini-game list needs a first card to copy", this);
                return;
            }
            miniGameMenuCards.emplace_back(
                engine::World::Require().Instantiate(*model, model->transform()->Parent()));
        }
        if (MiniGameMenuCard* card = miniGameMenuCards[i].Get()) card->SetUp(games[i]);
    }
}

void MiniGameMenu::Listener_BackBtn() {
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance()) {
        registry->CloseMenu(MenuType(), false);
        registry->OpenMenu(MenuSystem::MenuType::Home, false, {});
    }
}

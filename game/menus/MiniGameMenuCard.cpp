/*
 * Binds one story record to a card's button, label and icon. A click looks up the story manager
 * and the menu registry at that moment, asks for the mini-game, then closes the list.
 */
#include "game/menus/MiniGameMenuCard.h"

#include "engine/ui/TextUtility.h"
#include "game/menus/MenuManager.h"

void MiniGameMenuCard::Bind(engine::ClassBuilder<MiniGameMenuCard>& b) {
    b.Field("btn", &MiniGameMenuCard::btn).Field("nameText", &MiniGameMenuCard::nameText).Field("icon", &MiniGameMenuCard::icon);
}

void MiniGameMenuCard::SetUp(const StoryManager::StoryData& storyData) {
    if (engine::Button* button = btn.Get()) {
        // Cleared first so that setting up a card again, as each opening of the list does, leaves
        // one load per click.
        button->OnClick()->RemoveAllListeners();
        // The record is copied: the list it came from may change before the click.
        button->OnClick()->AddListener(this, [storyData] {
            if (engine::Ref<StoryManager> story = StoryManager::Instance()) story->LoadMiniGame(storyData, false);
            if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance())
                registry->CloseMenu(MenuSystem::MenuType::MiniGamesMenu, false);
        });
    }
    if (engine::Text* label = nameText.Get()) label->SetText(engine::ToUpperInvariant(storyData.StoryName()));
    if (engine::Image* image = icon.Get()) image->SetSprite(storyData.Icon());
}

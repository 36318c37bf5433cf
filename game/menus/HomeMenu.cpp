/*
 * Puts the name check in front of each button's action and sees that a typed name is stored before
 * the screen goes. A button first calls Accept, which checks the name, plays the click and ends a
 * running edit; only then does it look up what it needs, close this screen and open or load the
 * next thing. Opening the screen hooks the end of the field's edit and the name-change event, and
 * closing it removes both, so storing has to come before closing.
 */
#include "game/menus/HomeMenu.h"

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/GameConstants.h"
#include "game/menus/MenuManager.h"
#include "game/menus/PlayerNameCheck.h"
#include "game/flow/PlayEvents.h"
#include "game/online/VelaServicesInitializer.h"
#include "game/story/StoryManager.h"

using MenuSystem::MenuManager;

namespace {

void ShowToast(const std::string& message) {
    if (!PlayEvents::RequestToast(message)) engine::Log::Error("HomeMenu: no ToastsManager to show \"" + message + "\"");
}


}  // namespace

void HomeMenu::Bind(engine::ClassBuilder<HomeMenu>& b) {
    b.Field("nameField", &HomeMenu::nameField)
        .Handler("Listener_PlayBtn", &HomeMenu::Listener_PlayBtn)
        .Handler("Listener_OptionsBtn", &HomeMenu::Listener_OptionsBtn)
        .Handler("Listener_CustomizationBtn", &HomeMenu::Listener_CustomizationBtn)
        .Handler("Listener_GhostCaptureMiniGame", &HomeMenu::Listener_GhostCaptureMiniGame)
        .Handler("Listener_OpenMinGamesMenu", &HomeMenu::Listener_OpenMinGamesMenu)
        .Handler("Listener_Exit", &HomeMenu::Listener_Exit)
        .Handler("ChangeName", &HomeMenu::ChangeName)
        .Handler("NoteNameKeptLocally", &HomeMenu::NoteNameKeptLocally);
}

bool HomeMenu::IsNameCorrect() const {
    const engine::InputField* field = nameField.Get();
    // A field that is not set counts as blank, so each button is refused with the empty-name toast
    // instead of reading through a null pointer.
    switch (field ? CheckPlayerName(field->GetText()) : NameCheck::Blank) {
        case NameCheck::Acceptable:
            return true;
        case NameCheck::Blank:
            ShowToast(kEmptyNameToast);
            return false;
        case NameCheck::TooShort:
            ShowToast(kShortNameToast);
            return false;
    }
    return false;
}

void HomeMenu::ChangeName(std::string name) {
    if (StorePlayerName(name)) return;
    // A blank name is never kept: the field shows the stored one again.
    if (engine::InputField* field = nameField.Get()) field->SetText(GameConstants::PlayerName());
}

void HomeMenu::NoteNameKeptLocally() {
    // The services controller uploads a changed name itself; without one the
    // name stays on the device.
    if (!VelaServicesInitializer::Instance()) engine::Log::Error("HomeMenu: no VelaServicesInitializer; the new name is not uploaded", this);
}

void HomeMenu::OnMenuOpen() {
    engine::InputField* field = nameField.Get();
    if (!field) {
        engine::Log::Error("HomeMenu: nameField is not set; the name can be neither shown nor changed", this);
    } else {
        // Runs on each open, even when the hooks are already in place, so the field starts from
        // the stored name.
        field->SetText(GameConstants::PlayerName());
    }
    // Opened again with the same field, the hooks still stand. With a different field the old pair
    // is removed first, so no listener stays behind on the earlier one. A missing field is
    // remembered as null, which keeps a repeated open from subscribing to the name change twice.
    if (hooked_ && hookedField_.Get() == field) return;
    Unhook();
    if (field) field->onEndEdit.AddListener(this, &HomeMenu::ChangeName);
    GameConstants::OnPlayerNameChange().Subscribe(this, &HomeMenu::NoteNameKeptLocally);
    hookedField_ = engine::Ref<engine::InputField>(field);
    hooked_ = true;
}

void HomeMenu::OnMenuClose() { Unhook(); }

void HomeMenu::Unhook() {
    if (!hooked_) return;
    // The field may be gone by now; the name-change subscription is removed either way.
    if (engine::InputField* field = hookedField_.Get()) field->onEndEdit.RemoveListener(this, &HomeMenu::ChangeName);
    GameConstants::OnPlayerNameChange().Unsubscribe(this, &HomeMenu::NoteNameKeptLocally);
    hookedField_ = {};
    hooked_ = false;
}

bool HomeMenu::Accept() {
    if (!IsNameCorrect()) return false;
    AudioPlayer::PlayButtonClick();
    // Comes after the check, so the text stored here is one that passed it.
    StoreTypedName();
    return true;
}

void HomeMenu::StoreTypedName() {
    engine::InputField* field = nameField.Get();
    if (!field || !field->IsFocused()) return;
    // Ending the edit stores the name through the field's end-of-edit
    // listener, as leaving the field would.
    const bool stores = hooked_ && hookedField_.Get() == field;
    // The hook was looked up beforehand, as it decides who stores the name: the listener during
    // this call, or the line below when this field is not the hooked one. The name is thus handed
    // to ChangeName once, not twice.
    field->DeactivateInputField();
    if (!stores) ChangeName(field->GetText());
}

void HomeMenu::CloseThisAndOpen(MenuSystem::MenuType next) {
    engine::Ref<MenuManager> registry = MenuManager::Instance();
    if (!registry) {
        engine::Log::Error("HomeMenu: no MenuManager in the scene", this);
        return;
    }
    // Closes without destroying, so the screen stays registered and can be shown again. The
    // manager's current screen is still this one after the close, so the open that follows records
    // it as the previous screen.
    registry->CloseMenu(this->MenuType(), false);
    if (next != MenuSystem::MenuType::None) registry->OpenMenu(next, false, {});
}

void HomeMenu::Listener_PlayBtn() {
    if (!Accept()) return;
    engine::Ref<StoryManager> story = StoryManager::Instance();
    if (!story) {
        engine::Log::Error("HomeMenu: no StoryManager in the scene; there is no story to play", this);
        return;
    }
    if (!story->CurrentStory()) {
        // Nothing to load: the screen stays rather than closing into nothing.
        ShowToast(kNoChapterLeftToast);
        story->LoadCurrentStory();
        return;
    }
    // None closes this screen and opens no other; the story load takes over from here.
    CloseThisAndOpen(MenuSystem::MenuType::None);
    story->LoadCurrentStory();
}

void HomeMenu::Listener_OptionsBtn() {
    if (Accept()) CloseThisAndOpen(MenuSystem::MenuType::Options);
}

void HomeMenu::Listener_CustomizationBtn() {
    if (Accept()) CloseThisAndOpen(MenuSystem::MenuType::PlayerCustomization);
}

void HomeMenu::Listener_GhostCaptureMiniGame() {
    if (!Accept()) return;
    engine::Ref<StoryManager> story = StoryManager::Instance();
    if (!story) {
        engine::Log::Error("HomeMenu: no StoryManager in the scene; there is no mini-game to play", this);
        return;
    }
    if (story->MiniGames().empty()) {
        // Nothing would load: the screen stays rather than closing into nothing.
        engine::Log::Error("HomeMenu: the story lists no mini-game to play", this);
        return;
    }
    CloseThisAndOpen(MenuSystem::MenuType::None);
    // The button plays the first mini-game of the list, which the check above has shown to exist.
    story->LoadMiniGame(0, false);
}

void HomeMenu::Listener_OpenMinGamesMenu() {
    if (Accept()) CloseThisAndOpen(MenuSystem::MenuType::MiniGamesMenu);
}

void HomeMenu::Listener_Exit() {
    // Leaving the game passes the same gate: a refused name keeps it running, and a name still
    // being typed is stored first.
    if (Accept()) engine::Application::Quit();
}

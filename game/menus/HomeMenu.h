#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "game/menus/Menu.h"

#include <string>

// The home screen: the player's name in a field, and the ways out of the
// screen (play the story, options, customization, the ghost-capture
// mini-game, the mini-game list, exit). Every way out first checks the name
// in the field and refuses with a toast while it is blank or shorter than
// three characters. A name is stored when its field's edit ends, and a
// stored change is uploaded to the player's account while the screen is
// open.
class HomeMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(HomeMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<HomeMenu>& b);

    static constexpr const char* kEmptyNameToast = "Name Cannot Be Empty, ReEnter Name";
    static constexpr const char* kShortNameToast = "Name Must be 3 character long, ReEnter Name";
    static constexpr const char* kNoChapterLeftToast = "Every chapter is completed";

    // Checks the field's text; a refusal shows its toast.
    bool IsNameCorrect() const;
    // Stores the text as the player's name; a blank one is not stored and
    // the field shows the stored name again.
    void ChangeName(std::string name);
    // Says so when no services controller is there to upload a changed name.
    void NoteNameKeptLocally();

    void Listener_PlayBtn();
    void Listener_OptionsBtn();
    void Listener_CustomizationBtn();
    void Listener_GhostCaptureMiniGame();
    void Listener_OpenMinGamesMenu();
    void Listener_Exit();

    engine::Ref<engine::InputField> nameField;

protected:
    void OnMenuOpen() override;
    void OnMenuClose() override;

private:
    // The name check of every button, then the click; a refusal changes
    // nothing else.
    bool Accept();
    // A name still being typed is stored before the screen is left.
    void StoreTypedName();
    void CloseThisAndOpen(MenuSystem::MenuType next);
    void Unhook();

    // What the open hooked, so a second open (the screen opened again while
    // open) does not hook twice, and the close unhooks that very field.
    engine::Ref<engine::InputField> hookedField_;
    bool hooked_ = false;
};

#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menus/Menu.h"

#include <string>
#include <vector>

// The options screen: music and sound volume sliders, one toggle per
// graphics tier (toggle i is tier i) and the player name, all over the
// stored settings. Its back action returns to the screen it came from
// (home or pause), refusing a name shorter than three characters.
class OptionsMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(OptionsMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<OptionsMenu>& b);

    void ChangeMusicVolume(float value);
    void ChangeSoundVolume(float value);
    // Switching tier i's toggle on stores tier i (which the quality
    // component applies); switching one off does nothing.
    void ChangeGraphics(int i, bool isTrue);
    void ChangeName(std::string name);
    void NoteNameKeptLocally();
    void Listener_OnLeftBtn();

    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> soundSlider;
    std::vector<engine::Ref<engine::Toggle>> graphicsToggle;
    engine::Ref<engine::InputField> nameField;

protected:
    void OnMenuOpen() override;
    void OnMenuClose() override;

private:
};

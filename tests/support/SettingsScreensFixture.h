/*
 * Builds a small game out of JSON strings, so that tests can open the settings screens and watch
 * what they do to audio, quality, toasts and the player's material. SetUp writes the templates and
 * scenes, opens them, and then adds in code one object that outlives scene loads. A test calls
 * Load first, since the menu and toast helpers work on singletons that the "Play" and "NoHome"
 * scenes supply. From there it opens or switches screens and checks the result through the
 * counting helpers and the three component pointers.
 */
#pragma once

#include "support/GameFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/AdjustQualitySettings.h"
#include "game/flow/DontDestoryOnLoad.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/MenuManager.h"
#include "game/menus/OptionsMenu.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/PlayerCustomizationMenu.h"
#include "game/flow/Toast.h"
#include "game/flow/ToastsManager.h"

#include <string>

namespace testing_support {

// The settings screens over small templates of their own:
//   "Play": the registry with Home, HUD, Options, Pause and
//   PlayerCustomization templates, a toast pool and the body material
//   "Body"; "NoHome": the same registry without the home template; "UI":
//   nothing (where exit goes).
// Options: music and sound sliders (0 to 1), three tier toggles in a group,
// the name field. Customization: a picker over the 3-pixel readable
// gradient "Rgb" (red, green, blue) with a slider from 0 to 2, the apply
// button "Apply".
// Kept across loads, made in code: an audio player whose click is "Click",
// the quality component, and a loading screen.
class SettingsScreensTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The text ends in a comma because withRegistry always puts the MenuManager object right
        // after it. The one pooled toast starts inactive, so Toasts() finds nothing until
        // something activates it.
        const std::string registry = [] {
            return std::string(R"(
            {"id": "canvas", "name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
            {"id": "uiCamera", "name": "UICamera", "active": false, "components": [{"type": "Camera"}]},
            {"id": "toasts", "name": "Toasts", "parent": "canvas", "components": [{"type": "RectTransform"},
                {"type": "ToastsManager", "fields": {"toastsPool": [{"ref": "toast", "component": "Toast"}]}}]},
            {"id": "toast", "name": "Toast", "parent": "toasts", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Toast", "fields": {"textComponent": {"ref": "toastText", "component": "Text"}, "toastObject": {"ref": "toast"}}}]},
            {"id": "toastText", "name": "Text", "parent": "toast", "components": [{"type": "RectTransform"}, {"type": "Text"}]},)");
        }();
        // `menus` is pasted between the brackets of the "menus" array, so it has to be a
        // comma-separated list of asset references without a trailing comma.
        auto withRegistry = [&](const char* menus) {
            return R"({"objects": [)" + registry + R"(
            {"id": "registry", "name": "Menus", "components": [{"type": "MenuManager", "fields": {
                "menus": [)" + menus + R"(],
                "canvas": {"ref": "canvas", "component": "Canvas"},
                "UICamera": {"ref": "uiCamera", "component": "Camera"}}}]}]})";
        };
        // A one-object template. `menu` picks the component class and `type` its _menuType, so
        // plain("PauseScreen", "Pause", "PauseMenu") gives a PauseMenu of type Pause, while the
        // two-argument form gives a bare Menu.
        auto plain = [](const char* name, const char* type, const char* menu = "Menu") {
            return std::string(R"({"objects": [{"id": "root", "name": ")") + name +
                   R"(", "components": [{"type": "RectTransform"}, {"type": ")" + menu + R"(", "fields": {"_menuType": ")" +
                   type + R"("}}]}]})";
        };
        // One child object, its id doubling as its name. `components` is pasted straight after the
        // RectTransform entry, so it must be empty or start with a comma: ", {"type": "Slider"}"
        // yields a RectTransform followed by a Slider.
        auto node = [](const char* id, const char* parent, const std::string& components, bool active = true) {
            return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "parent": ")" + parent +
                   R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [{"type": "RectTransform"})" +
                   components + "]}";
        };
        // Each tier is a child of "tiers" and also names that object's ToggleGroup as its group;
        // being a child is not what sets the group field.
        auto toggle = [&](const char* id) {
            return node(id, "tiers", R"(, {"type": "Toggle", "fields": {"group": {"ref": "tiers", "component": "ToggleGroup"}}})");
        };
        // The graphicsToggle order sets the tier index: low is 0, mid 1 and high 2. Neither slider
        // states a range here, so both rely on the Slider defaults. Refs match ids within this
        // template, so renaming a node means changing its ref as well.
        const std::string options = R"({"objects": [
            {"id": "root", "name": "OptionsScreen", "components": [{"type": "RectTransform"},
                {"type": "OptionsMenu", "fields": {"_menuType": "Options",
                    "musicSlider": {"ref": "music", "component": "Slider"},
                    "soundSlider": {"ref": "sound", "component": "Slider"},
                    "graphicsToggle": [{"ref": "low", "component": "Toggle"}, {"ref": "mid", "component": "Toggle"},
                                       {"ref": "high", "component": "Toggle"}],
                    "nameField": {"ref": "name", "component": "InputField"}}}]},
            )" + node("music", "root", R"(, {"type": "Slider"})") + ",\n" +
                                    node("sound", "root", R"(, {"type": "Slider"})") + ",\n" +
                                    node("tiers", "root", R"(, {"type": "ToggleGroup", "fields": {"allowSwitchOff": true}})") +
                                    ",\n" + toggle("low") + ",\n" + toggle("mid") + ",\n" + toggle("high") + ",\n" +
                                    node("name", "root", R"(, {"type": "InputField"})") + "]}";
        // The gradient is 3 pixels wide, with indexes 0 to 2, which is why the slider's maxValue
        // is 2: change the width and the maximum together. "Apply" starts inactive, and its ref
        // names no component, unlike the picker's.
        const std::string customize = R"({"objects": [
            {"id": "root", "name": "CustomizeScreen", "components": [{"type": "RectTransform"},
                {"type": "PlayerCustomizationMenu", "fields": {"_menuType": "PlayerCustomization",
                    "colorPicker": {"ref": "picker", "component": "SliderColorPicker"},
                    "changeColorBtn": {"ref": "Apply"},
                    "playerBodyMaterial": {"asset": "Body"}}}]},
            )" + node("picker", "root", R"(, {"type": "SliderColorPicker", "fields": {
                    "colorToPickFrom": {"ref": "gradient", "component": "Image"},
                    "slider": {"ref": "slider", "component": "Slider"},
                    "handle": {"ref": "handle", "component": "Image"}}})") + ",\n" +
                                      node("gradient", "picker", R"(, {"type": "Image", "fields": {"sprite": {"asset": "Rgb"}}})") +
                                      ",\n" + node("slider", "picker", R"(, {"type": "Slider", "fields": {"maxValue": 2}})") +
                                      ",\n" + node("handle", "slider", R"(, {"type": "Image"})") + ",\n" +
                                      node("Apply", "root", R"(, {"type": "Image"}, {"type": "Button"})", false) + "]}";
        // All content has to be written before OpenContent below. "NoHome" lists neither
        // HomeScreen nor CustomizeScreen, so customization tests need "Play". "Blank" has the size
        // of "Rgb" but no pixel list.
        WriteContent({
            {"build.json", R"({"scenes": ["Play", "NoHome", "UI"]})"},
            {"assets/look.json", R"({"materials": {"Body": {"color": [0, 0, 0, 1]}},
                "sprites": {"Rgb": {"width": 3, "height": 1, "pixels": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]]},
                            "Blank": {"width": 3, "height": 1}}})"},
            {"templates/HomeScreen.json", plain("HomeScreen", "Home")},
            {"templates/HUDScreen.json", plain("HUDScreen", "HUD")},
            {"templates/PauseScreen.json", plain("PauseScreen", "Pause", "PauseMenu")},
            {"templates/OptionsScreen.json", options},
            {"templates/CustomizeScreen.json", customize},
            {"scenes/Play.json", withRegistry(R"({"asset": "HomeScreen"}, {"asset": "HUDScreen"}, {"asset": "OptionsScreen"},
                                                 {"asset": "PauseScreen"}, {"asset": "CustomizeScreen"})")},
            {"scenes/NoHome.json", withRegistry(R"({"asset": "HUDScreen"}, {"asset": "OptionsScreen"}, {"asset": "PauseScreen"})")},
            {"scenes/UI.json", R"({"objects": [{"id": "root", "name": "HomeRoot"}]})"},
        });
        OpenContent();

        // Made in code, not in a scene, so the same components serve a test through all its loads.
        // With no scene data to fill their fields, the references are assigned by hand below.
        engine::GameObject* kept = world->CreateGameObject("Kept");
        kept->AddComponent<DontDestoryOnLoad>();
        auto* sfx = kept->AddComponent<engine::AudioSource>();
        audio = kept->AddComponent<AudioPlayer>();
        // The clip name "Click" is what Clicks() counts by, so the two must stay the same. The
        // None entry has a null clip.
        audio->audiosData = {{AudioPlayer::AudioType::BtnClick, std::make_shared<engine::AudioClip>("Click", 0.2f)},
                             {AudioPlayer::AudioType::None, nullptr}};
        audio->SFX_audioSource = sfx;
        engine::GameObject* music = world->CreateGameObject("Music");
        // As a child of "Kept", the music source stays with it across loads; effects use the
        // separate source on "Kept" itself.
        music->transform()->SetParent(kept->transform());
        audio->BG_AudioSource = music->AddComponent<engine::AudioSource>();
        quality = kept->AddComponent<AdjustQualitySettings>();
        loading = kept->AddComponent<LoadingScreen>();
        // With a single hint, a choice from this list can only give "Hint".
        loading->gameHints = {"Hint"};
    }

    void Load(const char* scene) {
        world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single);
        // Runs one frame, so a test starts from a scene that has already been through an update.
        Frames(1);
    }
    // Dereferences the singleton unchecked: load "Play" or "NoHome" first, as "UI" has no
    // MenuManager.
    MenuSystem::MenuManager& Registry() { return *MenuSystem::MenuManager::Instance(); }
    // `type` picks the screen and T the class expected on it, so they must agree, as in
    // Open<PauseMenu>(MenuType::Pause). The result is whatever screen is current after the call,
    // or null when that is not a T.
    template <class T>
    T* Open(MenuSystem::MenuType type) {
        Registry().OpenMenu(type);
        return dynamic_cast<T*>(Registry().CurrentMenu().Get());
    }
    // Closes the current screen and opens `type`, as a screen's handler does.
    template <class T>
    T* SwitchTo(MenuSystem::MenuType type) {
        // With no current screen there is nothing to close, and this acts as a plain Open.
        if (auto* current = Registry().CurrentMenu().Get()) Registry().CloseMenu(current->MenuType());
        return Open<T>(type);
    }
    // Needs a current screen, since the menu is dereferenced without a check.
    MenuSystem::MenuType CurrentType() { return Registry().CurrentMenu()->MenuType(); }
    int Clicks() { return engine::AudioDevice::Of(*world).Count(engine::AudioEventKind::OneShot, "Click"); }
    // How many toasts on screen show `text`.
    int Toasts(const std::string& text) {
        int n = 0;
        // Empty pool slots are skipped, and so are inactive toasts, whose text may be left from an
        // earlier message. ActiveSelf reads the toast's own flag, not its parents'. The scenes
        // pool one toast, so a repeated message does not add to the count there.
        for (const auto& t : ToastsManager::Instance()->toastsPool)
            if (t && t->gameObject()->ActiveSelf() && t->textComponent->GetText() == text) ++n;
        return n;
    }

    // Non-owning pointers to components on "Kept", set at the end of SetUp and usable for as long
    // as that object lives.
    AudioPlayer* audio = nullptr;
    AdjustQualitySettings* quality = nullptr;
    LoadingScreen* loading = nullptr;
};

}  // namespace testing_support

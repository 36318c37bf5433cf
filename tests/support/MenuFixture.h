/*
 * Sets up a menu registry with a header bar and three screen templates, loads them as a scene and
 * gives tests the means to open screens and tap widgets. A click travels from TapOn through the
 * event system to a header button, and from there to the listeners the open screen declares in its
 * data, where ProbeMenu counts it. Tests therefore compare counters on the screen with what they
 * did to the header. SetUp leaves the scene loaded, with `manager` and `header` pointing into it.
 */
#pragma once

#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/HeaderController.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuManager.h"

#include <string>

namespace testing_support {

// A screen that counts its hooks and the header clicks it answers.
class ProbeMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(ProbeMenu, MenuSystem::Menu)
public:
    // The templates in MenuTest::SetUp name these two handlers in their "method" entries, so the
    // strings must match on both sides.
    static void Bind(engine::ClassBuilder<ProbeMenu>& b) {
        b.Handler("LeftClicked", &ProbeMenu::LeftClicked).Handler("CoinClicked", &ProbeMenu::CoinClicked);
    }
    void LeftClicked() { ++leftClicks; }
    void CoinClicked() { ++coinClicks; }
    // Kept by each screen object, so a screen that is created again starts from zero.
    int opens = 0, closes = 0, destroys = 0, leftClicks = 0, coinClicks = 0;

protected:
    // The three hooks just count and do not call the base class versions.
    void OnMenuOpen() override { ++opens; }
    void OnMenuClose() override { ++closes; }
    void OnMenuDestroy() override { ++destroys; }
};

// A scene "Menus" with a canvas, the header bar, a user-interface camera and
// the registry, whose templates are three probe screens:
//   Home: flat, coins shown and clickable (answered by the screen), no left button;
//   Options: flat, left button labelled "Back" with the icon "BackIcon";
//   Shop: PlayerCustomization, 3D, left button without label, icon or listeners.
class MenuTest : public GameTest {
protected:
    // Registers the probe class first, then writes the content, and loads the scene last, because
    // the templates name "ProbeMenu" as a component type.
    void SetUp() override {
        GameTest::SetUp();
        engine::ClassRegistry::Register<ProbeMenu>();
        // `fields` is a complete JSON object with its braces. `name` becomes the name of the root
        // object, while the registry finds a template by its file name, as "HomeScreen" does in
        // templates/HomeScreen.json. The root fills its parent.
        auto screen = [](const char* name, const char* fields) {
            return std::string(R"({"objects": [{"id": "root", "name": ")") + name +
                   R"(", "components": [
                       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                       {"type": "Image"},
                       {"type": "ProbeMenu", "fields": )" + fields + "}]}]}";
        };
        // The header widgets have real positions and sizes because taps are aimed at screen
        // points. The left button is 90 high in a header of 120, which leaves 15 above and below,
        // and the coins button mirrors it 20 in from the right edge. The icon starts with
        // "HeaderIcon", whereas Options asks for "BackIcon" and Shop for none, so a test can tell
        // which of them is shown. The interface camera starts inactive.
        WriteContent({
            {"build.json", R"({"scenes": ["Menus"]})"},
            {"assets/ui.json", R"({"sprites": {"BackIcon": {"width": 8, "height": 8}, "HeaderIcon": {"width": 8, "height": 8}}})"},
            {"templates/HomeScreen.json",
             screen("HomeScreen", R"({"_menuType": "Home", "needCoins": true, "needIntectableAddCoins": true,
                 "onCoinBtnClick": [{"target": {"ref": "root", "component": "ProbeMenu"}, "method": "CoinClicked"}]})")},
            {"templates/OptionsScreen.json",
             screen("OptionsScreen", R"({"_menuType": "Options", "needLeftBtn": true, "leftBtnText": "Back",
                 "leftBtnIcon": {"asset": "BackIcon"},
                 "onLeftBtnClick": [{"target": {"ref": "root", "component": "ProbeMenu"}, "method": "LeftClicked"}]})")},
            {"templates/ShopScreen.json",
             screen("ShopScreen", R"({"_menuType": "PlayerCustomization", "is3DMenu": true, "needLeftBtn": true})")},
            {"scenes/Menus.json", R"({"objects": [
                {"id": "canvas", "name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
                {"id": "header", "name": "Header", "parent": "canvas", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]}},
                    {"type": "HeaderController", "fields": {
                        "leftBtn": {"ref": "left", "component": "Button"}, "coinsBtn": {"ref": "coins", "component": "Button"},
                        "coinsText": {"ref": "coinsText", "component": "Text"},
                        "leftBtnIconImage": {"ref": "icon", "component": "Image"},
                        "leftBtnText": {"ref": "label", "component": "Text"}}}]},
                {"id": "left", "name": "LeftBtn", "parent": "header", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                                         "anchoredPosition": [20, 0], "sizeDelta": [240, 90]}},
                    {"type": "Image"}, {"type": "Button"}]},
                {"id": "icon", "name": "Icon", "parent": "left", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [120, 0],
                                                         "sizeDelta": [60, 60]}},
                    {"type": "Image", "fields": {"sprite": {"asset": "HeaderIcon"}}}]},
                {"id": "label", "name": "Label", "parent": "left", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                    {"type": "Text"}]},
                {"id": "coins", "name": "CoinsBtn", "parent": "header", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
                                                         "anchoredPosition": [-20, 0], "sizeDelta": [200, 90]}},
                    {"type": "Image"}, {"type": "Button"}]},
                {"id": "coinsText", "name": "Coins", "parent": "coins", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"id": "uiCamera", "name": "UICamera", "active": false, "components": [{"type": "Camera"}]},
                {"id": "registry", "name": "Menus", "components": [
                    {"type": "MenuManager", "fields": {
                        "menus": [{"asset": "HomeScreen"}, {"asset": "OptionsScreen"}, {"asset": "ShopScreen"}],
                        "canvas": {"ref": "canvas", "component": "Canvas"},
                        "header": {"ref": "header", "component": "HeaderController"},
                        "UICamera": {"ref": "uiCamera", "component": "Camera"}}}]}
            ]})"},
        });
        OpenContent();
        // The pointers below come from this scene, so they hold only while it stays loaded.
        world->Scenes().LoadNow("Menus", engine::LoadSceneMode::Single);
        manager = MenuSystem::MenuManager::Instance().Get();
        // Fatal, so SetUp ends here and the next line does not go through a null pointer.
        ASSERT_NE(manager, nullptr);
        header = manager->Header().Get();
    }

    // Null when no screen is open or when the open one is not a ProbeMenu.
    ProbeMenu* Current() { return dynamic_cast<ProbeMenu*>(manager->CurrentMenu().Get()); }
    // Reads the current screen straight after the request, without running a frame. If the request
    // changes nothing, the result is the screen that was already open.
    ProbeMenu* Open(MenuSystem::MenuType type) {
        manager->OpenMenu(type);
        return Current();
    }
    // Presses and releases the pointer on the middle of a widget.
    void TapOn(engine::Component* widget) {
        // The point is optional, as a widget may have no place on the screen. The assertion then
        // ends this helper but not the calling test, which carries on without a tap.
        auto point = engine::EventSystem::ScreenPointOf(*widget->gameObject());
        ASSERT_TRUE(point.has_value());
        auto* events = world->EnsureSystem<engine::EventSystem>();
        // Down and up come at the same point with no frame between them, so the pair counts as a
        // click and not a drag.
        events->PointerDown(*point);
        events->PointerUp(*point);
    }
    int CountLines(engine::LogLevel level, const std::string& text) const { return log.Count(level, text); }

    // Not owned: both objects belong to the loaded scene.
    MenuSystem::MenuManager* manager = nullptr;
    HeaderController* header = nullptr;
};

}  // namespace testing_support

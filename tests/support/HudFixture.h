/*
 * Writes a complete play scene and its HUD template as JSON content, so that tests get the HUD and
 * the hero by loading a scene. SetUp stops once the content is open: a test then picks a scene
 * with Load, opens the HUD with OpenHud and reaches the hero's parts through the hub. Objects
 * refer to each other by string id, so an id, the "parent" entries and the "ref" entries that name
 * it must be changed together. Pointers obtained from the helpers belong to the loaded scene and
 * have to be fetched again after another Load.
 */
#pragma once

#include "support/GameFixture.h"
#include "support/ScreenRegistryContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/blocks/AudioPlayer.h"
#include "game/play/GameManager.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/RewardedAd.h"
#include "game/menus/HUDMenu.h"
#include "game/menus/MenuManager.h"
#include "game/player/PlayerHeath.h"
#include "game/player/PlayerInventory.h"

#include <memory>
#include <string>

namespace testing_support {

// A play scene "Play" with every piece the HUD and the hero's organisers
// reach through the hub:
//   the registry with a full HUD template (dialog with title, description
//   and icon; display, navigation, shoot and enter-shooter buttons; shooter
//   and normal panels; boss and player bars) and a pause screen;
//   the hero "Hero" with walking parts, an inventory (shooter, vacuum) and
//   its health "Health" (maximum 3) on an inactive child;
//   the path drawer on an inactive object; the touch controls (stick,
//   camera-look and aim areas); an objectives manager; the hub.
// "NoHub" has the registry only; "Empty" nothing. Clicks are heard through
// an audio player made in code (`MakeAudio`).
class HudTest : public GameTest {
protected:
    // Builds the text from the inside out: small lambdas produce fragments, `hud` joins them into
    // one template, and `scene` wraps the object lists. Fragments carry their own leading comma or
    // none at all, and the joins depend on which.
    void SetUp() override {
        GameTest::SetUp();
        // A list of objects without enclosing brackets; it is used alone for "NoHub" and with
        // `play` appended for "Play".
        const std::string registry = kScreenRegistryObjects;
        // Begins with a comma because it is appended to the registry's objects. Without it the
        // combined list would not be valid JSON.
        const std::string play = R"(,
            {"id": "hero", "name": "Hero", "tag": "Player", "components": [
                {"type": "Rigidbody"}, {"type": "CapsuleCollider"}, {"type": "PlayerMovement"},
                {"type": "PlayerInventory", "fields": {
                    "shooter": {"ref": "shooter"},
                    "damageReceiver": {"ref": "health", "component": "PlayerHeath"}}}]},
            {"id": "shooter", "name": "Shooter", "parent": "hero", "active": false},
            {"id": "vacuum", "name": "Vacuum", "parent": "hero"},
            {"id": "health", "name": "Health", "parent": "hero", "active": false, "components": [
                {"type": "PlayerHeath", "fields": {"maxHealth": 3}}]},
            {"id": "path", "name": "Path", "active": false, "components": [{"type": "PathDrawer"}]},
            {"id": "controls", "name": "Controls", "components": [{"type": "GameHUDManager", "fields": {
                "joystick": {"ref": "stick", "component": "Joystick"},
                "cameraInput": {"ref": "look", "component": "UIInputMapper"},
                "aimInput": {"ref": "aim", "component": "UIInputMapper"}}}]},
            {"id": "stick", "name": "Stick", "parent": "controls", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]},
            {"id": "look", "name": "Look", "parent": "controls", "components": [{"type": "RectTransform"}, {"type": "UIInputMapper"}]},
            {"id": "aim", "name": "Aim", "parent": "controls", "active": false, "components": [{"type": "RectTransform"}, {"type": "UIInputMapper"}]},
            {"id": "objectives", "name": "Objectives", "components": [{"type": "ObjectivesManager"}]},
            {"id": "hub", "name": "GameManager", "components": [{"type": "GameManager", "fields": {
                "objectivesManager": {"ref": "objectives"}, "player": {"ref": "hero"},
                "pathDrawer": {"ref": "path", "component": "PathDrawer"},
                "controllerHud": {"ref": "controls", "component": "GameHUDManager"}}}]})";
        // Writes one object whose name equals its id. RectTransform is already in the component
        // list, so `components` must be empty or start with a comma: "" gives a bare panel, and `,
        // {"type": "Text"}` gives a label.
        auto node = [](const char* id, const char* parent, bool active, const std::string& components) {
            return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "parent": ")" + parent +
                   R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [{"type": "RectTransform"})" +
                   components + "]}";
        };
        // A button whose click the scene data binds to a handler of the HUD.
        auto button = [](const char* handler) {
            // Returns just the Image and Button components, to be passed as the last argument of
            // `node`. The target "root" is the HUD's own root object, and `handler` must be a name
            // that HUDMenu registers, since it is looked up as a string.
            return std::string(R"(, {"type": "Image"}, {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "root", "component": "HUDMenu"}, "method": ")") +
                   handler + R"("}]}})";
        };
        // Produces three objects: the bar, hidden at first, and its fill and percentage as
        // children.
        auto bar = [&](const char* id) {
            // The children's ids derive from the bar's: "bossBar" gives "bossBarFill" and
            // "bossBarPercent". That keeps the two bars from sharing ids within one template.
            const std::string fill = std::string(id) + "Fill", percent = std::string(id) + "Percent";
            // Commas stand between the three objects but not after the last, so the caller adds
            // the separator when more follows.
            return node(id, "root", false,
                        R"(, {"type": "FillBar", "fields": {"fillImage": {"ref": ")" + fill +
                            R"(", "component": "Image"}, "percentageText": {"ref": ")" + percent +
                            R"(", "component": "Text"}}})") +
                   ",\n" + node(fill.c_str(), id, true, R"(, {"type": "Image"})") + ",\n" +
                   node(percent.c_str(), id, true, R"(, {"type": "Text"})");
        };
        // The root's anchors run from 0 to 1 with no extra size, so it fills its parent. The
        // normal panel, timer and score start active; the dialog, the display and navigation
        // buttons, the shooter panel and both bars start hidden. `shootBtn` is active itself but
        // stays out of sight under its inactive panel, and it is listed before that panel, so
        // parents are matched by id and not by position. Unlike the other buttons it has no click
        // bound in the data.
        const std::string hud = R"({"objects": [
            {"id": "root", "name": "HUDScreen", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "HUDMenu", "fields": {"_menuType": "HUD",
                    "titleText": {"ref": "title", "component": "Text"},
                    "descriptionText": {"ref": "description", "component": "Text"},
                    "timerText": {"ref": "timer", "component": "Text"},
                    "scoreText": {"ref": "score", "component": "Text"},
                    "iconImage": {"ref": "icon", "component": "Image"},
                    "objectiveDialog": {"ref": "dialog"},
                    "objectiveDisplayBtn": {"ref": "displayBtn"},
                    "navigationBtn": {"ref": "navigationBtn"},
                    "bossHealthBar": {"ref": "bossBar", "component": "FillBar"},
                    "playerHealthBar": {"ref": "playerBar", "component": "FillBar"},
                    "shootBtn": {"ref": "shootBtn", "component": "Button"},
                    "shooterBtn": {"ref": "shooterBtn", "component": "Button"},
                    "shooterPanel": {"ref": "shooterPanel"},
                    "normalPanel": {"ref": "normalPanel"},
                    "needLeftBtn": true,
                    "onLeftBtnClick": [{"target": {"ref": "root", "component": "HUDMenu"}, "method": "Listener_LeftBtn"}]}}]},
            )" + node("dialog", "root", false, button("Listener_ObjectiveDialogClick")) +
                                ",\n" + node("title", "dialog", true, R"(, {"type": "Text"})") + ",\n" +
                                node("description", "dialog", true, R"(, {"type": "Text"})") + ",\n" +
                                node("icon", "dialog", true, R"(, {"type": "Image"})") + ",\n" +
                                node("displayBtn", "root", false, button("Listener_ObjectiveDisplayBtn")) + ",\n" +
                                node("navigationBtn", "root", false, button("Listener_WatchAdForNavigation")) + ",\n" +
                                node("shootBtn", "shooterPanel", true, R"(, {"type": "Image"}, {"type": "Button"})") +
                                ",\n" + node("shooterBtn", "normalPanel", true, button("Listener_OnShooterBtn")) +
                                ",\n" + node("shooterPanel", "root", false, "") + ",\n" +
                                node("closeShooterBtn", "shooterPanel", true, button("Listener_OnCloseShooterPanel")) +
                                ",\n" + node("normalPanel", "root", true, "") + ",\n" +
                                node("timer", "root", true, R"(, {"type": "Text"})") + ",\n" +
                                node("score", "root", true, R"(, {"type": "Text"})") + ",\n" + bar("bossBar") + ",\n" +
                                bar("playerBar") + "]}";
        // Turns a bare list of objects into a whole scene file.
        auto scene = [](const std::string& body) { return R"({"objects": [)" + body + "]}"; };
        // The two screens are templates and not part of a scene. The pause screen is a plain Menu
        // without content, enough to have a second screen to open.
        WriteContent({
            {"build.json", R"({"scenes": ["Empty", "Play", "NoHub"]})"},
            {"templates/HUDScreen.json", hud},
            {"templates/PauseScreen.json", R"({"objects": [
                {"id": "root", "name": "PauseScreen", "components": [
                    {"type": "RectTransform"}, {"type": "Menu", "fields": {"_menuType": "Pause"}}]}]})"},
            {"scenes/Empty.json", R"({"objects": []})"},
            {"scenes/Play.json", scene(registry + play)},
            {"scenes/NoHub.json", scene(registry)},
        });
        // Opens the content without loading a scene, so each test starts by choosing one.
        OpenContent();
    }

    // A single-scene load: objects of the previous scene go away unless they were marked to
    // survive, as those of MakeAudio are.
    void Load(const char* scene) { world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single); }
    // Dereferences the instance unchecked, so it needs "Play" or "NoHub"; "Empty" has no registry.
    MenuSystem::MenuManager& Registry() { return *MenuSystem::MenuManager::Instance(); }
    // Returns a pointer and not a reference, so a test can also ask in a scene that has no hub.
    GameManager* Hub() { return GameManager::Instance().Get(); }
    // Opens the HUD (the objectives do so at each set-up) and returns it,
    // after a frame: a screen joins the registry when it starts.
    HUDMenu* OpenHud() {
        // The order is open, one frame, then read, because the screen is not current before it has
        // started. The result is null if the current screen is not a HUDMenu.
        Registry().OpenMenu(MenuSystem::MenuType::HUD);
        Frames(1);
        return dynamic_cast<HUDMenu*>(Registry().CurrentMenu().Get());
    }
    // Goes from the hub to the hero, then to the inventory's reference, which leads to the health
    // component even though its object is inactive. Works in "Play" only, as each link of the
    // chain is used unchecked.
    PlayerHeath* Health() { return Hub()->Player()->GetComponent<PlayerInventory>()->DamageReceiver().Get(); }

    // An audio player whose click is "Click", so tests can count clicks; it
    // outlives scene changes, as the game's does.
    AudioPlayer* MakeAudio() {
        engine::GameObject* g = world->CreateGameObject("Audio");
        // Without this the player would go with the scene at the next Load, and clicks made after
        // it would not be heard.
        world->DontDestroyOnLoad(g);
        auto* sfx = g->AddComponent<engine::AudioSource>();
        auto* p = g->AddComponent<AudioPlayer>();
        // Two entries: the button click has a real clip, while None is present with a null one.
        p->audiosData = {{AudioPlayer::AudioType::BtnClick, std::make_shared<engine::AudioClip>("Click", 0.2f)},
                         {AudioPlayer::AudioType::None, nullptr}};
        p->SFX_audioSource = sfx;
        // The music source sits on an object of its own, not under "Audio", so it has to be marked
        // to survive separately. Otherwise the player would outlive its own source.
        p->BG_AudioSource = world->CreateGameObject("Music")->AddComponent<engine::AudioSource>();
        world->DontDestroyOnLoad(p->BG_AudioSource->gameObject());
        return p;
    }
};

}  // namespace testing_support

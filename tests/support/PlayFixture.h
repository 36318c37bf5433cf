#pragma once

#include "support/GameFixture.h"
#include "support/ScreenRegistryContent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/play/GameManager.h"
#include "game/menus/HUDMenu.h"
#include "game/menus/MenuManager.h"

#include <string>

namespace testing_support {

// Content for play scenes: a HUD screen template (with "Timer" and "Score"
// labels) and a pause screen template, and scenes built from these parts:
//   registry: a canvas, a user-interface camera and the screen registry;
//   objectives: an objectives manager;
//   hub: the hub, pointing at the objectives manager when there is one.
// Play = registry + objectives + hub; NoRegistry = objectives + hub;
// NoObjectives = registry + hub; NoHub = registry only; Empty has nothing.
class PlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::string registry = kScreenRegistryObjects + ",";
        const std::string objectives = R"(
            {"id": "objectives", "name": "Objectives", "components": [{"type": "ObjectivesManager"}]},)";
        auto hub = [](bool withObjectives) {
            return std::string(
                       R"({"id": "hub", "name": "GameManager", "components": [{"type": "GameManager", "fields": {)") +
                   (withObjectives ? R"("objectivesManager": {"ref": "objectives"})" : "") + "}}]}";
        };
        auto scene = [](const std::string& body) { return R"({"objects": [)" + body + "]}"; };
        WriteContent({
            {"build.json", R"({"scenes": ["Empty", "Play", "NoRegistry", "NoObjectives", "NoHub"]})"},
            {"templates/HUDScreen.json", R"({"objects": [
                {"id": "root", "name": "HUDScreen", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                    {"type": "HUDMenu", "fields": {"_menuType": "HUD",
                        "timerText": {"ref": "timer", "component": "Text"},
                        "scoreText": {"ref": "score", "component": "Text"}}}]},
                {"id": "timer", "name": "Timer", "parent": "root", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"id": "score", "name": "Score", "parent": "root", "components": [{"type": "RectTransform"}, {"type": "Text"}]}
            ]})"},
            {"templates/PauseScreen.json", R"({"objects": [
                {"id": "root", "name": "PauseScreen", "components": [
                    {"type": "RectTransform"}, {"type": "Menu", "fields": {"_menuType": "Pause"}}]}]})"},
            {"scenes/Empty.json", R"({"objects": []})"},
            {"scenes/Play.json", scene(registry + objectives + hub(true))},
            {"scenes/NoRegistry.json", scene(objectives + hub(true))},
            {"scenes/NoObjectives.json", scene(registry + hub(false))},
            {"scenes/NoHub.json", scene(registry.substr(0, registry.rfind(',')))},
        });
        OpenContent();
    }

    void Load(const char* scene) { world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single); }
    MenuSystem::MenuManager& Registry() { return *MenuSystem::MenuManager::Instance(); }
    GameManager* Hub() { return GameManager::Instance().Get(); }
    // Opens the HUD and lets the hub take it, as the objectives do at set-up.
    HUDMenu* OpenHud() {
        Registry().OpenMenu(MenuSystem::MenuType::HUD);
        return Hub() ? Hub()->HudMenu().Get() : nullptr;
    }
};

}  // namespace testing_support

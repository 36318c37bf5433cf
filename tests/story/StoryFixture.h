/*
 * Builds a complete play scene from JSON text and gives tests short accessors to its live objects.
 * SetUp() registers the component types and writes the screen templates, then LoadStory() turns a
 * list of objective specs into a scene file, opens the content and loads it. Most state is reached
 * through the hub, so the accessors are usable only after LoadStory(). The static menu flags are
 * cleared on both sides of each test.
 */
#pragma once

#include "support/PlayFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/OutlineEffect.h"
#include "game/play/GameManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/ObjectiveCompleteMenu.h"
#include "game/menus/ObjectiveFailedMenu.h"
#include "game/player/PlayerInventory.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"

#include <string>
#include <vector>

namespace storytest {

// Counts the raises of an event it is bound to.
class EventProbe : public engine::Component {
    ENGINE_COMPONENT(EventProbe, engine::Component)
public:
    // Registers the method under the name "Hit", which the scene's onAllObjectivesCompleted entry
    // uses to call it.
    static void Bind(engine::ClassBuilder<EventProbe>& b) { b.Handler("Hit", &EventProbe::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

// Completes its objective the moment the objective's copy is made.
class CompleteOnEnable : public engine::Component {
    ENGINE_COMPONENT(CompleteOnEnable, engine::Component)
protected:
    // The templates sit under an inactive holder, so this callback waits for the active copy. On
    // an object without an Objective it does nothing.
    void OnEnable() override {
        if (auto* o = GetComponent<Objective>()) o->SetIsCompleted(true);
    }
};

// One objective template of a test scene.
struct ObjectiveSpec {
    // Goes into the JSON text as it is, so a quote or backslash in a title must already be
    // escaped.
    std::string title;
    std::string fields = "";      // more fields of its Objective, JSON members after a comma
    std::string components = "";  // more components, JSON objects after a comma
    std::string children = "";    // more objects parented to it (ids must be unique)
};

// A play scene with everything the objectives reach: the screen registry
// (HUD with health bars, pause, objective complete and failed screens, a
// stand-in results screen), a
// reference manager listing "Lamp", "Door" (both with an outline) and
// "Crate" (without), the target marker, the hero with its items, the path
// drawer, the touch controls, the objective templates under an inactive
// holder (each with a start location child "Start<i>" at (i+1, 0, 0)), the
// manager, a probe bound to onAllObjectivesCompleted and the hub.
class StoryTest : public testing_support::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // The scene JSON names components by type, so these types must be registered before
        // LoadStory() reads it.
        engine::ClassRegistry::Register<EventProbe>();
        engine::ClassRegistry::Register<CompleteOnEnable>();
        engine::ClassRegistry::Register<PlayerInventory>();
        // Both flags are static and would carry a value from one test into the next. TearDown()
        // clears them again for tests that do not use this fixture.
        ObjectiveFailedMenu::hasSkipped = false;
        ObjectiveCompleteMenu::hasWatchedRewarded = false;
        // The scene's menu registry refers to these templates by file name without the extension,
        // so "StoryHUD" there and StoryHUD.json here must match.
        WriteContent({
            {"templates/StoryHUD.json", R"({"objects": [
                {"id": "root", "name": "StoryHUD", "components": [
                    {"type": "RectTransform"},
                    {"type": "HUDMenu", "fields": {"_menuType": "HUD",
                        "bossHealthBar": {"ref": "boss", "component": "FillBar"},
                        "playerHealthBar": {"ref": "health", "component": "FillBar"}}}]},
                {"id": "boss", "name": "BossBar", "parent": "root", "components": [{"type": "RectTransform"}, {"type": "FillBar"}]},
                {"id": "health", "name": "HealthBar", "parent": "root", "components": [{"type": "RectTransform"}, {"type": "FillBar"}]}
            ]})"},
            {"templates/CompleteScreen.json", R"({"objects": [{"id": "root", "name": "CompleteScreen", "components": [
                {"type": "RectTransform"}, {"type": "Menu", "fields": {"_menuType": "ObjectiveComplete"}}]}]})"},
            {"templates/FailedScreen.json", R"({"objects": [{"id": "root", "name": "FailedScreen", "components": [
                {"type": "RectTransform"}, {"type": "Menu", "fields": {"_menuType": "ObjectiveFailed"}}]}]})"},
            {"templates/ResultsScreen.json", R"({"objects": [{"id": "root", "name": "ResultsScreen", "components": [
                {"type": "RectTransform"}, {"type": "Menu", "fields": {"_menuType": "MiniGameCompleted"}}]}]})"},
        });
    }
    void TearDown() override {
        ObjectiveFailedMenu::hasSkipped = false;
        ObjectiveCompleteMenu::hasWatchedRewarded = false;
        PlayTest::TearDown();
    }

    // Returns the text of a whole scene file. Pieces are joined without any checking, and each
    // object ends with a comma except the hub, which comes last. Text passed in extraObjects must
    // therefore be empty or end with a comma as well.
    static std::string SceneJson(const std::vector<ObjectiveSpec>& specs, const std::string& extraObjects = "",
                                 bool withReferences = true) {
        std::string objects = R"(
            {"id": "canvas", "name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
            {"id": "uiCamera", "name": "UICamera", "active": false, "components": [{"type": "Camera"}]},
            {"id": "registry", "name": "Menus", "components": [
                {"type": "MenuManager", "fields": {
                    "menus": [{"asset": "StoryHUD"}, {"asset": "PauseScreen"}, {"asset": "CompleteScreen"}, {"asset": "FailedScreen"},
                              {"asset": "ResultsScreen"}],
                    "canvas": {"ref": "canvas", "component": "Canvas"},
                    "UICamera": {"ref": "uiCamera", "component": "Camera"}}}]},)";
        // Without the reference manager, Lamp, Door and Crate still exist in the scene. Only the
        // component that lists them is missing.
        if (withReferences)
            objects += R"(
            {"id": "refs", "name": "References", "components": [{"type": "SceneObjectsReferenceManager", "fields": {
                "sceneObjects": [{"ref": "lamp"}, {"ref": "door"}, {"ref": "crate"}]}}]},)";
        // The hero starts kinematic with its collider off, which is the state HeroFrozen()
        // reports, so a later HeroFree() shows that something released it. The marker, path drawer
        // and controls start inactive for the same reason: a test can see them being switched on.
        objects += R"(
            {"id": "lamp", "name": "Lamp", "components": [{"type": "OutlineEffect"}]},
            {"id": "door", "name": "Door", "components": [{"type": "OutlineEffect"}]},
            {"id": "crate", "name": "Crate"},
            {"id": "marker", "name": "Marker", "active": false},
            {"id": "hero", "name": "Hero", "tag": "Player", "components": [
                {"type": "Rigidbody", "fields": {"useGravity": false, "isKinematic": true}},
                {"type": "BoxCollider", "enabled": false},
                {"type": "PlayerInventory", "fields": {"fireTorch": {"ref": "fire"}, "lightTorch": {"ref": "light"},
                                                       "sucker": {"ref": "sucker"}}}]},
            {"id": "fire", "name": "FireTorch", "parent": "hero"},
            {"id": "light", "name": "LightTorch", "parent": "hero"},
            {"id": "sucker", "name": "Sucker", "parent": "hero", "components": [{"type": "SuckObject"}]},
            {"id": "path", "name": "PathDrawer", "active": false, "components": [{"type": "LineRenderer"}, {"type": "PathDrawer"}]},
            {"id": "controls", "name": "Controls", "active": false, "components": [{"type": "GameHUDManager"}]},
            {"id": "holder", "name": "Objectives Holder", "active": false},)";
        std::string list;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            // The ids follow the position in specs. The first objective is "o0" with start "s0" at
            // (1, 0, 0), and the second is "o1" with start "s1" at (2, 0, 0). Children given in a
            // spec name their parent by this id.
            const std::string id = "o" + std::to_string(i), start = "s" + std::to_string(i);
            // The spec's fields land just after startLocation, inside the Objective's fields, and
            // its components land after the Objective's closing braces. Both follow a finished
            // value, which is why they have to begin with a comma.
            objects += R"({"id": ")" + id + R"(", "name": "Objective)" + std::to_string(i) +
                       R"(", "parent": "holder", "components": [{"type": "Objective", "fields": {"title": ")" +
                       specs[i].title + R"(", "startLocation": {"ref": ")" + start + R"(", "component": "Transform"})" +
                       specs[i].fields + "}}" + specs[i].components + "]},";
            objects += R"({"id": ")" + start + R"(", "name": "Start)" + std::to_string(i) + R"(", "parent": ")" + id +
                       R"(", "transform": {"position": [)" + std::to_string(i + 1) + R"(, 0, 0]}},)";
            // Children are whole objects in the same flat list, so their text must end with a
            // comma and name its own parent.
            objects += specs[i].children;
            // The separator goes before each entry but the first, so an empty specs gives a valid
            // empty array. The objectives keep the order of specs.
            list += (i ? ", " : "") + std::string(R"({"ref": ")") + id + R"(", "component": "Objective"})";
        }
        objects += extraObjects;
        // The probe is bound by reference and method name, so the count in ProbeHits() rises when
        // the manager raises its completion event. The hub closes the list and has no trailing
        // comma.
        objects += R"(
            {"id": "probe", "name": "Probe", "components": [{"type": "EventProbe"}]},
            {"id": "objectives", "name": "Objectives", "components": [{"type": "ObjectivesManager", "fields": {
                "objectives": [)" + list + R"(],
                "targetIndicator": {"ref": "marker", "component": "Transform"},
                "onAllObjectivesCompleted": [{"target": {"ref": "probe", "component": "EventProbe"}, "method": "Hit"}]}}]},
            {"id": "hub", "name": "GameManager", "components": [{"type": "GameManager", "fields": {
                "objectivesManager": {"ref": "objectives"}, "pathDrawer": {"ref": "path"},
                "controllerHud": {"ref": "controls"}, "player": {"ref": "hero"}}}]})";
        return R"({"objects": [)" + objects + "]}";
    }

    // Writes the scene "Story" and loads it (which starts the objectives).
    void LoadStory(const std::vector<ObjectiveSpec>& specs, const std::string& extraObjects = "",
                   bool withReferences = true) {
        // The order matters: the files are written first, then the content is opened, and only
        // then can the scene be loaded by the name listed in build.json.
        WriteContent({{"build.json", R"({"scenes": ["Empty", "Story"]})"},
                      {"scenes/Story.json", SceneJson(specs, extraObjects, withReferences)}});
        OpenContent();
        Load("Story");
    }

    static std::vector<ObjectiveSpec> Titles(std::initializer_list<const char*> titles) {
        std::vector<ObjectiveSpec> specs;
        // Sets the title alone, so the other members of the spec keep their empty defaults.
        for (const char* t : titles) specs.push_back({t});
        return specs;
    }

    ObjectivesManager& Manager() { return *Hub()->ObjectivesManager(); }
    engine::GameObject* Find(const char* name) { return world->FindByName(name); }
    // Returns the live copy of the running objective, not its template. The result can be null, so
    // check it where an objective may have ended.
    Objective* Current() { return Manager().CurrentObjectiveGO().Get(); }
    // Returns the original under the inactive holder, by its position in specs.
    Objective* Template(std::size_t i) { return Manager().objectives.at(i).Get(); }
    bool Open(MenuSystem::MenuType t) { return Registry().IsMenuOpen(t); }
    // Works for "Lamp" and "Door" only among the listed objects, because Crate has no outline and
    // the result is used without a null check.
    bool Highlighted(const char* name) { return Find(name)->GetComponent<engine::OutlineEffect>()->Highlighted(); }
    engine::GameObject* Hero() { return Hub()->Player().Get(); }
    // Not the exact opposite of HeroFree(). A hero that is kinematic with its collider on
    // satisfies neither, so a half-finished change fails both checks.
    bool HeroFrozen() {
        return Hero()->GetComponent<engine::Rigidbody>()->IsKinematic() &&
               !Hero()->GetComponent<engine::Collider>()->Enabled();
    }
    bool HeroFree() {
        return !Hero()->GetComponent<engine::Rigidbody>()->IsKinematic() &&
               Hero()->GetComponent<engine::Collider>()->Enabled();
    }
    // Live objective copies (templates sit under the inactive holder).
    int LiveCopies() {
        // A destroyed copy stays in the world until the end of the frame, so copies already marked
        // for destruction are left out of the count.
        int n = 0;
        for (Objective* o : world->FindObjectsOfType<Objective>(false))
            if (!o->IsPendingDestroy()) ++n;
        return n;
    }
    // Error lines other than the hub's about the music (these scenes play none).
    int OtherErrors() { return log.Count(engine::LogLevel::Error) - log.Count(engine::LogLevel::Error, "no AudioPlayer"); }
    int ProbeHits() { return world->FindFirstObjectOfType<EventProbe>()->hits; }
};

}  // namespace storytest

/*
 * Runs the story's reference list, objective steps, path line and glow randomizer in small scenes
 * and checks what they leave in the marker, the line and the hero's movement settings. Apart from
 * the edit mode test, each test loads its scene through the fixture, changes some state and reads
 * the result, stepping frames where the path timer or the destruction of objects needs them. The
 * path tests also need a navigation mesh, built once the walkable objects exist. The fixture's
 * scene keeps the path drawer inactive, so a test that wants a line has to switch its object on
 * first.
 */
#include "StoryFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/player/PlayerMovement.h"
#include "game/story/HighlightColorRandomizer.h"
#include "game/story/ObjectiveNextTarget.h"
#include "game/story/PathDrawer.h"
#include "game/story/SceneObjectsEnabler.h"
#include "game/story/SceneObjectsReferenceManager.h"

#include <algorithm>

using engine::LogLevel;

namespace storytest {

class SceneObjectsAndPathTest : public StoryTest {
protected:
    // Needs a scene loaded with its reference manager. The test that leaves the manager out works
    // on its own pointer instead.
    SceneObjectsReferenceManager& References() { return *SceneObjectsReferenceManager::Instance(); }
    engine::Transform* Marker() { return Manager().TargetIndicator().Get(); }
    // Goes through the hub rather than a search, so it also reaches the drawer while its object is
    // inactive.
    PathDrawer& Drawer() { return *Hub()->PathDrawer(); }
    engine::LineRenderer& Line() { return *Drawer().GetComponent<engine::LineRenderer>(); }

    // A 20 m floor with a navigation surface under the scene's origin.
    void Floor() {
        engine::GameObject* g = world->CreateGameObject("Floor");
        // A box 1 m high centred at y -0.5 has its top at y 0, and sides of 20 m end at x and z of
        // -10 and 10. Targets in the tests are on or off the floor by these bounds.
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};
        g->AddComponent<engine::NavMeshWalkable>();
        // The rebuild comes after the floor is marked walkable. A test with a second surface must
        // create it before calling Floor(). A failed ASSERT leaves only this helper, so the
        // calling test would carry on.
        ASSERT_TRUE(engine::NavMeshSystem::Of(*world).Rebuild());
    }
    // Each call adds another object. Earlier targets stay in the world, and the drawer follows
    // whichever transform was assigned last.
    engine::Transform* Target(const glm::vec3& at) {
        engine::GameObject* g = world->CreateGameObject("Target");
        g->transform()->SetPosition(at);
        return g->transform();
    }
};

TEST_F(SceneObjectsAndPathTest, IdentifierLookUpsFindListedObjectsAndNeverAddEntries) {
    LoadStory(Titles({"Look"}));
    EXPECT_EQ(References().SceneReferences().size(), 3u);
    EXPECT_EQ(References().Find("Lamp"), Find("Lamp"));
    EXPECT_EQ(References().Find("Nobody"), nullptr);
    EXPECT_EQ(References().Find(""), nullptr);
    EXPECT_EQ(References().SceneReferences().size(), 3u) << "a look-up of an unknown identifier adds nothing";

    // Filled once: a rename does not move the entry, a destroyed object reads as none.
    Find("Lamp")->SetName("Renamed");
    EXPECT_NE(References().Find("Lamp"), nullptr);
    EXPECT_EQ(References().Find("Renamed"), nullptr);
    engine::Object::Destroy(Find("Door"));
    // Destroy() takes effect at the end of a frame, so the entry is read only after one has
    // passed.
    Frames(1);
    EXPECT_EQ(References().Find("Door"), nullptr);
}

TEST_F(SceneObjectsAndPathTest, AnEmptyListTriesAgainOnEveryRequest) {
    // The last argument leaves out the scene's own reference manager, so the one added below
    // starts with no listed objects.
    LoadStory(Titles({"Empty list"}), "", false);
    auto* refs = world->CreateGameObject("Refs")->AddComponent<SceneObjectsReferenceManager>();
    // This first request finds nothing to fill from. It must not count as the one-time fill, or
    // the object pushed next would never be found.
    EXPECT_TRUE(refs->SceneReferences().empty());
    refs->sceneObjects.push_back(engine::Ref<engine::GameObject>(Find("Crate")));
    EXPECT_EQ(refs->Find("Crate"), Find("Crate")) << "still empty, so the next request fills it";
}

TEST_F(SceneObjectsAndPathTest, TheEnablerSwitchesByIdentifierWithDisableWinning) {
    // The enabler is loaded inactive so that its switching waits until the test has prepared the
    // objects. The JSON ends in a comma because the fixture appends more objects after it.
    LoadStory(Titles({"Switch"}), R"(
        {"id": "enabler", "name": "Enabler", "active": false, "components": [{"type": "SceneObjectsEnabler", "fields": {
            "identifiersToEnable": ["Crate", "Door", "Unknown"], "identifiersToDisable": ["Door", "Lamp"]}}]},)");
    // Crate starts off and Lamp and Door start on, so Crate and Lamp must both change. Door is in
    // both lists and shows which list has the last word.
    Find("Crate")->SetActive(false);
    engine::GameObject* crate = References().Find("Crate");
    engine::GameObject* door = References().Find("Door");
    engine::GameObject* lamp = References().Find("Lamp");
    // The true argument includes inactive objects in the search, and the enabler is still inactive
    // here. The "Unknown" identifier must pass without an error line, which the error count below
    // checks.
    world->FindFirstObjectOfType<SceneObjectsEnabler>(true)->gameObject()->SetActive(true);
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_FALSE(door->ActiveSelf()) << "in both lists: ends inactive";
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_EQ(OtherErrors(), 0);
}

TEST_F(SceneObjectsAndPathTest, AStepPointsThePathAndTheMarkerAndHandsTheWalkingItsSettings) {
    // The hero walks; the step sits inside the objective's template.
    const std::string step = R"(
        {"id": "goal", "name": "Goal", "transform": {"position": [5, 0, 3]}},
        {"id": "step", "name": "Step", "parent": "o0", "components": [{"type": "ObjectiveNextTarget", "fields": {
            "nextTarget": {"ref": "goal", "component": "Transform"}}}]},)";
    LoadStory({{"Walk", "", "", step}});
    // Read after the set-up: the step ran inside it, before the hero was placed.
    auto* movement = Hero()->AddComponent<PlayerMovement>();
    // Starting from 0.1 and false makes the later checks for 2.0 and true prove that the step
    // wrote these two settings.
    movement->walkSpeed = 0.1f;
    movement->enableVertical = false;
    auto* copyStep = Current()->GetComponentInChildren<ObjectiveNextTarget>();
    ASSERT_NE(copyStep, nullptr);
    // Switching the step off and on runs its enable callback again, this time with a
    // PlayerMovement on the hero to receive the settings.
    copyStep->SetEnabled(false);
    copyStep->SetEnabled(true);

    EXPECT_EQ(Drawer().target.Get(), Find("Goal")->transform());
    EXPECT_FALSE(Drawer().gameObject()->ActiveSelf()) << "the drawer's state is the objective's, not the step's";
    ASSERT_NE(Marker(), nullptr);
    EXPECT_TRUE(Marker()->gameObject()->ActiveSelf());
    EXPECT_EQ(Marker()->Position(), glm::vec3(5, 0, 3));
    EXPECT_FLOAT_EQ(movement->walkSpeed, 2.0f);
    EXPECT_FLOAT_EQ(movement->turnSpeed, 10.0f);
    EXPECT_TRUE(movement->enableVertical);
    EXPECT_TRUE(movement->enableHorizontal);
    EXPECT_TRUE(movement->enableTurning);
    EXPECT_FALSE(movement->overrideForward);
}

TEST_F(SceneObjectsAndPathTest, AStepHidesTheMarkerOnlyWhenItWasTheLastToPlaceIt) {
    const std::string steps = R"(
        {"id": "g1", "name": "Goal1", "transform": {"position": [1, 0, 1]}},
        {"id": "g2", "name": "Goal2", "transform": {"position": [2, 0, 2]}},
        {"id": "step1", "name": "Step1", "parent": "o0", "components": [{"type": "ObjectiveNextTarget", "fields": {
            "nextTarget": {"ref": "g1", "component": "Transform"}}}]},
        {"id": "step2", "name": "Step2", "parent": "o0", "active": false, "components": [{"type": "ObjectiveNextTarget", "fields": {
            "nextTarget": {"ref": "g2", "component": "Transform"}}}]},
        {"id": "bare", "name": "Bare", "parent": "o0", "active": false, "components": [{"type": "ObjectiveNextTarget"}]},)";
    LoadStory({{"Steps", "", "", steps}});
    engine::GameObject* copy = Current()->gameObject();
    // Searches the direct children of the live copy. The template under the holder has children
    // with the same names, so a search of the whole world could return the wrong one. The goals
    // have no parent, so they are not copied and Find() is enough for them.
    auto child = [&](const char* name) {
        for (engine::Transform* t : copy->transform()->Children())
            if (t->gameObject()->Name() == name) return t->gameObject();
        return static_cast<engine::GameObject*>(nullptr);
    };
    // Step1 is active in the template, so it placed the marker when the copy was made. Step2 and
    // Bare wait for the test to switch them on.
    ASSERT_TRUE(Marker()->gameObject()->ActiveSelf());
    child("Step2")->SetActive(true);
    EXPECT_EQ(Marker()->Position(), glm::vec3(2, 0, 2));
    child("Step1")->SetActive(false);
    EXPECT_TRUE(Marker()->gameObject()->ActiveSelf()) << "step 2 placed it since";
    EXPECT_EQ(Drawer().target.Get(), Find("Goal2")->transform());

    child("Bare")->SetActive(true);  // no target: path and marker stay
    EXPECT_EQ(Marker()->Position(), glm::vec3(2, 0, 2));
    EXPECT_EQ(Drawer().target.Get(), Find("Goal2")->transform());
    child("Bare")->SetActive(false);
    EXPECT_TRUE(Marker()->gameObject()->ActiveSelf());

    child("Step2")->SetActive(false);
    EXPECT_FALSE(Marker()->gameObject()->ActiveSelf()) << "the last to place it hides it";
    EXPECT_EQ(Drawer().target.Get(), Find("Goal2")->transform()) << "the line keeps leading to the last target";

    // Completing removes the copy; its steps' disable callbacks run at the end of the frame.
    child("Step1")->SetActive(true);
    Current()->SetIsCompleted(true);
    // The marker is still on because the step has not yet been disabled. The one frame below lets
    // that happen.
    EXPECT_TRUE(Marker()->gameObject()->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(Marker()->gameObject()->ActiveSelf());
}

TEST_F(SceneObjectsAndPathTest, ThePathIsRecomputedOnlyAfterMoreThanTheDelayAndAtMostOnceAFrame) {
    struct Case {
        const char* name;
        float delay;
        double frame;
        float timeScale;
        std::vector<bool> recomputed;  // per frame
        float elapsedAfter;
    } cases[] = {
        {"delay 1, frames of 0.3 s", 1.0f, 0.3, 1.0f, {false, false, false, true, false, false, true}, 0.1f},
        {"delay exactly reached is not enough", 0.5f, 0.25, 1.0f, {false, false, true, false, true}, 0.25f},
        {"delay 0: every frame", 0.0f, 0.1, 1.0f, {true, true, true}, 0.0f},
        {"a negative delay: every frame, the timer stays at 0", -2.0f, 0.1, 1.0f, {true, true, true}, 0.0f},
        {"delay 0 while paused: never", 0.0f, 0.1, 0.0f, {false, false}, 0.0f},
        {"frames far longer than the delay: no backlog", 0.05f, 0.3, 1.0f, {true, true, true}, 0.05f},
    };
    LoadStory(Titles({"Path"}));
    Floor();
    Drawer().gameObject()->transform()->SetPosition({-5, 0, -5});
    Drawer().target = Target({5, 0, 5});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawer().UpdateDelay = c.delay;
        // Switching the drawer off and on restarts its timer. Otherwise the 0.1 s left by the
        // first case would bring the second to 0.6 s on its second frame, one frame too early.
        Drawer().gameObject()->SetActive(false);
        Drawer().gameObject()->SetActive(true);
        engine::Time::SetTimeScale(c.timeScale);
        for (std::size_t f = 0; f < c.recomputed.size(); ++f) {
            // Emptying the line before each frame means that any points found afterwards were
            // drawn in that frame.
            Line().SetPositionCount(0);
            Frames(1, c.frame);
            EXPECT_EQ(Line().PositionCount() > 0, c.recomputed[f]) << "frame " << f + 1;
            EXPECT_GE(Drawer().Elapsed(), 0.0f);
        }
        EXPECT_NEAR(Drawer().Elapsed(), c.elapsedAfter, 1e-4f);
        // The time scale is static and would outlast the paused case, so it goes back to normal
        // here.
        engine::Time::SetTimeScale(1.0f);
    }
    EXPECT_EQ(Line().GetPosition(0), Drawer().Path().Corners().front());
    EXPECT_NEAR(Line().GetPosition(Line().PositionCount() - 1).x, 5.0f, 0.3f);
}

TEST_F(SceneObjectsAndPathTest, NoTargetOrADestroyedOneEmptiesTheLineAndStopsTheTimer) {
    LoadStory(Titles({"Gone"}));
    Floor();
    Drawer().gameObject()->SetActive(true);
    Drawer().target = Target({4, 0, 0});
    // The fourth frame brings the timer to 1.2 s and draws the line, and the fifth adds time
    // again, so the timer is partway through a delay when the target goes.
    Frames(5, 0.3);
    ASSERT_GT(Line().PositionCount(), 0);
    const float elapsed = Drawer().Elapsed();
    engine::Object::Destroy(Drawer().target.Get()->gameObject());
    Frames(1);  // goes at the end of this frame
    // The target is gone by now, so these 0.3 s must not reach the timer. Only the default frame
    // of 1/60 s before it may show.
    Frames(1, 0.3);
    EXPECT_EQ(Line().PositionCount(), 0);
    EXPECT_FLOAT_EQ(Drawer().Elapsed(), elapsed + 1.0f / 60.0f) << "only the frame before it went counted";
}

TEST_F(SceneObjectsAndPathTest, WithoutAConnectingMeshTheLineStaysEmpty) {
    LoadStory(Titles({"Island"}));
    Floor();
    Drawer().gameObject()->SetActive(true);
    Drawer().UpdateDelay = 0.0f;
    Drawer().target = Target({40, 0, 40});  // far off the floor
    // Leftover points make the check meaningful, since a line that was already empty would pass
    // without the drawer doing anything.
    Line().SetPositionCount(3);
    Frames(1);
    EXPECT_EQ(Line().PositionCount(), 0);
}

TEST_F(SceneObjectsAndPathTest, OnlyAPathThatReachesTheTargetIsDrawn) {
    struct Case {
        // The last case returns to a reachable target, which shows that two failed paths do not
        // stop later ones from being drawn.
        const char* name;
        glm::vec3 target;
        bool drawn;
    } cases[] = {
        {"on the drawer's floor", {4, 0, 4}, true},
        {"on a floor the mesh does not connect", {30, 0, 0}, false},
        {"off every floor", {80, 0, 80}, false},
        {"back on the drawer's floor", {-4, 0, 2}, true},
    };
    LoadStory(Titles({"Islands"}));
    // A second floor 20 m away: walkable, but no mesh joins the two.
    engine::GameObject* island = world->CreateGameObject("Island");
    // The island covers x from 25 to 35 while the main floor ends at x 10, so (30, 0, 0) lies on a
    // mesh that cannot be walked to. It is created before Floor(), whose rebuild takes in both.
    island->transform()->SetPosition({30, -0.5f, 0});
    island->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
    island->AddComponent<engine::NavMeshWalkable>();
    Floor();
    Drawer().gameObject()->SetActive(true);
    Drawer().UpdateDelay = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawer().target = Target(c.target);
        Line().SetPositionCount(5);
        Frames(1);
        EXPECT_EQ(Line().PositionCount() > 0, c.drawn);
        if (c.drawn) {
            // The five leftover points alone would satisfy the count check, so the end of the line
            // must also lie near the target's x to show a new path.
            EXPECT_NEAR(Line().GetPosition(Line().PositionCount() - 1).x, c.target.x, 0.3f);
        }
    }
}

TEST_F(SceneObjectsAndPathTest, ThePathIsDrawnWhileTheSceneIsEdited) {
    // Replaces the fixture's world with an empty one in edit mode. No hub exists there, so the
    // test builds its own drawer and line instead of using Drawer() and Line(). Floor() and
    // Target() still work because they go through the world member.
    world = std::make_unique<engine::World>();
    world->SetEditMode(true);
    Floor();
    engine::GameObject* g = world->CreateGameObject("Path");
    g->transform()->SetPosition({-5, 0, 0});
    auto* line = g->AddComponent<engine::LineRenderer>();
    auto* drawer = g->AddComponent<PathDrawer>();
    drawer->UpdateDelay = 0.0f;
    drawer->target = Target({5, 0, 0});
    Frames(1);
    ASSERT_GT(line->PositionCount(), 1);
    EXPECT_NEAR(line->GetPosition(line->PositionCount() - 1).x, 5.0f, 0.3f);
}

TEST_F(SceneObjectsAndPathTest, AStepEnabledWhileTheDrawerIsOffShowsTheLineOnlyAfterActivationAndTheDelay) {
    const std::string step = R"(
        {"id": "goal", "name": "Goal", "transform": {"position": [5, 0, 3]}},
        {"id": "step", "name": "Step", "parent": "o0", "components": [{"type": "ObjectiveNextTarget", "fields": {
            "nextTarget": {"ref": "goal", "component": "Transform"}}}]},)";
    LoadStory({{"Later", "", "", step}});
    Floor();
    EXPECT_FALSE(Drawer().gameObject()->ActiveSelf());
    EXPECT_TRUE(Marker()->gameObject()->ActiveSelf());
    // Three seconds pass with the drawer inactive. None of that time may count towards the delay,
    // or the line would show on the first frame after activation.
    Frames(10, 0.3);
    EXPECT_EQ(Line().PositionCount(), 0);
    Drawer().gameObject()->SetActive(true);  // the HUD's navigation reward
    // UpdateDelay is left at its default here, and the two checks place it between 0.9 s and 1.2
    // s.
    Frames(3, 0.3);
    EXPECT_EQ(Line().PositionCount(), 0) << "0.9 s";
    Frames(1, 0.3);
    EXPECT_GT(Line().PositionCount(), 1) << "1.2 s";
}

TEST_F(SceneObjectsAndPathTest, TheGlowTintIsAlwaysFullySaturatedBrightAndOpaque) {
    LoadStory(Titles({"Glow"}));
    auto* randomizer = world->CreateGameObject("Randomizer")->AddComponent<HighlightColorRandomizer>();
    auto* outline = Find("Lamp")->GetComponent<engine::OutlineEffect>();
    // A fixed seed makes the 50 draws the same on each run, so a failure can be repeated.
    engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        randomizer->Listener_RandomizeInnerGlow(Find("Lamp"));
        const engine::Color c = outline->InnerGlowColor();
        // A largest channel of 1 means full brightness and a smallest of 0 means full saturation.
        // For example (1, 0.4, 0) passes, while (1, 0.4, 0.2) is too pale.
        EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1.0f);
        EXPECT_FLOAT_EQ(std::min({c.r, c.g, c.b}), 0.0f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
    randomizer->Listener_RandomizeInnerGlow(Find("Crate"));  // no outline: nothing happens
    randomizer->Listener_RandomizeInnerGlow(nullptr);
}

}  // namespace storytest

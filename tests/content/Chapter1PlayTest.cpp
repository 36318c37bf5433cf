/*
 * Plays the shipped chapter content and checks what the player would meet: objectives, a restart
 * after death, the west gate, the hero's colour and the target indicators. Tests either start at
 * the first scene and let a recorded input script walk the hero, or load the chapter scenes
 * directly and set up positions and stored values themselves. Stored preferences carry progress
 * from one load to the next, so several tests write or read them around a reload. The chapter's
 * manager and hero are reached through the game manager instance, which has to exist before the
 * hero is asked for.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/flow/GameConstants.h"
#include "game/play/GameManager.h"
#include "game/indicators/UITargetsOperator.h"
#include "game/menus/SliderColorPicker.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

using engine::PlayerPrefs;

// The shipped chapter, played from the first scene as the program does.
class Chapter1PlayTest : public testing_support::GameTest {
protected:
    void Boot() {
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
        world->Scenes().LoadNow(world->Scenes().BuildList().front(), engine::LoadSceneMode::Single);
    }
    // The order of the loads matters: the environment replaces whatever is loaded and the chapter
    // is added to it, whereas a single-mode load in second place would throw the first scene away.
    // Calling this again acts as a fresh visit, with the content opened just once.
    void LoadChapter() {
        if (!opened_) {
            world->Assets().Open(LANTERN_CONTENT_DIR);
            world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
            opened_ = true;
        }
        world->Scenes().LoadNow("Chapter1Env", engine::LoadSceneMode::Single);
        world->Scenes().LoadNow("Chapter1", engine::LoadSceneMode::Additive);
    }
    // Null until a scene with the game manager is loaded, so tests that begin at the home screen
    // can poll it each frame.
    ObjectivesManager* Manager() {
        engine::Ref<GameManager> hub = GameManager::Instance();
        return hub ? hub->ObjectivesManager().Get() : nullptr;
    }
    // Unlike Manager(), this does not check the instance, so call it only once the chapter is
    // loaded.
    engine::GameObject* Hero() { return GameManager::Instance()->Player().Get(); }
    // Where an objective's goal trigger stands, read from its template.
    glm::vec3 Goal(Objective& o) { return o.transform()->Find("Goal")->Position(); }
    glm::vec3 Start(Objective& o) { return o.StartLocation()->Position(); }

private:
    bool opened_ = false;
};

TEST_F(Chapter1PlayTest, TheWalkScriptReachesEveryGoalAndStoresTheProgress) {
    Boot();
    engine::ScriptedInputSource::Play(*world, std::string(LANTERN_CONTENT_DIR) + "/input/Chapter1Walk.json");
    // Taken in the frame an objective completes, because the hero walks on afterwards and the
    // final position would say nothing about earlier goals.
    struct Reached {
        std::string title;
        glm::vec3 hero;
        glm::vec3 goal;
    };
    std::vector<Reached> reached;
    std::vector<bool> done;
    // 1200 frames, 20 seconds of play at 60 frames a second.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        world->Step(1.0 / 60.0);
        ObjectivesManager* manager = Manager();
        if (!manager) continue;
        done.resize(manager->objectives.size(), false);
        for (std::size_t i = 0; i < manager->objectives.size(); ++i) {
            Objective& o = *manager->objectives[i].Get();
            // done[i] still holds the previous frame's state, so an entry is added only on the
            // change from open to completed. An objective that reopened and completed again would
            // be added twice and break the size check below.
            if (!done[i] && o.IsCompleted()) reached.push_back({o.Title(), Hero()->transform()->Position(), Goal(o)});
            done[i] = o.IsCompleted();
        }
    }
    ASSERT_TRUE(Manager()) << "the script opens the chapter";
    const std::vector<engine::Ref<Objective>>& objectives = Manager()->objectives;
    ASSERT_GE(objectives.size(), 2u);
    ASSERT_EQ(reached.size(), objectives.size()) << "each objective completes once";
    for (std::size_t i = 0; i < objectives.size(); ++i) {
        const Reached& r = reached[i];
        EXPECT_EQ(r.title, objectives[i]->Title()) << "in order";
        EXPECT_EQ(PlayerPrefs::GetInt(r.title, 0), 1) << r.title;
        // Inside the goal's trigger (at most 3 m across) when it completed.
        EXPECT_LT(glm::distance(glm::vec2(r.hero.x, r.hero.z), glm::vec2(r.goal.x, r.goal.z)), 3.0f) << r.title;
        // Guards against a goal so close to the start that the objective would complete without
        // any walking.
        EXPECT_GT(glm::distance(r.hero, Start(*objectives[i].Get())), 3.0f) << r.title << ": it walked there";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// After a death the chapter starts again at the last check-point (or at
// the first objective when there is none), and the death is consumed.
TEST_F(Chapter1PlayTest, ADeathResumesAtTheLastCheckPoint) {
    struct Case {
        const char* what;
        bool checkPointOnSecond;
        std::size_t resumesAt;
        bool firstStaysDone;
    } cases[] = {
        {"with a check-point at the second objective", true, 1, true},
        {"without a check-point", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Preferences outlive a scene load, so progress and check-points from the previous case
        // would otherwise decide where this one resumes.
        PlayerPrefs::DeleteAll();
        LoadChapter();
        Frames(2);
        std::vector<std::string> titles;
        for (const auto& o : Manager()->objectives) titles.push_back(o->Title());
        ASSERT_GE(titles.size(), 2u);
        // The first objective done, then caught while playing the second.
        PlayerPrefs::SetInt(titles[0], 1);
        if (c.checkPointOnSecond) PlayerPrefs::SetInt(titles[1] + Objective::kCheckPointSuffix, 1);
        // The flag must be set before the reload, since the restart is decided while the chapter
        // comes up again.
        ObjectivesManager::SetWasDied(true);
        LoadChapter();
        Frames(2);

        ObjectivesManager* manager = Manager();
        ASSERT_TRUE(manager && manager->CurrentObjectiveGO());
        Objective& running = *manager->CurrentObjectiveGO().Get();
        EXPECT_EQ(running.Title(), titles[c.resumesAt]);
        Objective& resumed = *manager->objectives[c.resumesAt].Get();
        EXPECT_LT(glm::distance(Hero()->transform()->Position(), Start(resumed)), 0.5f) << "placed at its start";
        // The default of -1 tells a stored 0 from a missing key. With the check-point the first
        // objective stays at 1; without one it is written back to 0 and has to be played again.
        EXPECT_EQ(PlayerPrefs::GetInt(titles[0], -1), c.firstStaysDone ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(titles[1], -1), 0);
        EXPECT_FALSE(ObjectivesManager::WasDied());
        EXPECT_EQ(PlayerPrefs::GetInt(ObjectivesManager::kWasDiedKey, -1), 0);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The west gate is wired in the scene data alone: stepping on its switch
// stores the flag, and after a short wait the bars sink and vanish and the
// lamps come on; the next visit finds it open at once.
TEST_F(Chapter1PlayTest, TheWestGateOpensFromItsSwitchAndStaysOpen) {
    LoadChapter();
    Frames(2);
    // Matches the full path and, through the final true, also visits inactive objects, which the
    // unlit lamps and the vanished bars need. The callback returns false at the first match to end
    // the walk; an unknown path gives nullptr.
    auto find = [&](const char* path) {
        engine::GameObject* found = nullptr;
        world->ForEachObject(
            [&](engine::GameObject& g) {
                if (g.Path() == path) found = &g;
                return !found;
            },
            true);
        return found;
    };
    engine::GameObject* bars = find("WestGate/Bars");
    ASSERT_TRUE(bars && find("WestGate/Lamps/LampLeft"));
    EXPECT_TRUE(bars->ActiveInHierarchy());
    EXPECT_FALSE(find("WestGate/Lamps/LampLeft")->ActiveInHierarchy());

    Hero()->transform()->SetPosition(find("WestGate/Switch")->transform()->Position());
    // The checks follow the sequence at 60 frames a second: at 0.1 s the flag is stored and the
    // bars still stand, at 1.1 s they are shrinking, and at 2.1 s they are inactive at a height
    // scale of 0.05.
    Frames(6);
    EXPECT_EQ(PlayerPrefs::GetInt("Chapter1_WestGateOpen", 0), 1);
    EXPECT_TRUE(bars->ActiveSelf()) << "the wait comes first";
    Frames(60);
    EXPECT_TRUE(bars->ActiveSelf());
    EXPECT_LT(bars->transform()->LocalScale().y, 1.0f) << "sinking";
    Frames(60);
    EXPECT_FALSE(bars->ActiveSelf());
    EXPECT_NEAR(bars->transform()->LocalScale().y, 0.05f, 1e-6f);
    EXPECT_TRUE(find("WestGate/Lamps/LampLeft")->ActiveInHierarchy());
    EXPECT_TRUE(find("WestGate/Lamps/LampRight")->ActiveInHierarchy());

    LoadChapter();
    // The objects are looked up again because the reload replaced them and the old bars pointer no
    // longer applies. No frame runs in between, so the gate has to be open as part of the load
    // itself.
    EXPECT_FALSE(find("WestGate/Bars")->ActiveSelf()) << "open from the start";
    EXPECT_TRUE(find("WestGate/Lamps/LampRight")->ActiveInHierarchy());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// content/input/Chapter1WestGate.json walks the hero from the home screen
// onto the west gate's switch; the gate opens by its scene wiring.
TEST_F(Chapter1PlayTest, TheWestGateScriptWalksOntoTheSwitchAndTheGateOpens) {
    Boot();
    engine::ScriptedInputSource::Play(*world, std::string(LANTERN_CONTENT_DIR) + "/input/Chapter1WestGate.json");
    double openedAt = -1.0;
    for (int frame = 0; frame < 18 * 60; ++frame) {
        world->Step(1.0 / 60.0);
        engine::GameObject* bars = world->FindByName("Bars");  // active ones only
        // Missing bars alone prove nothing, as they are also missing before the chapter loads; the
        // manager and the stored flag rule that out. The test for a negative openedAt keeps the
        // first such moment.
        if (openedAt < 0 && Manager() && !bars && PlayerPrefs::GetInt("Chapter1_WestGateOpen", 0) == 1)
            openedAt = world->TimeData().unscaledTime;
    }
    ASSERT_TRUE(Manager()) << "the script opens the chapter";
    const glm::vec3 hero = Hero()->transform()->Position();
    // The vec2 holds x and z, so height is ignored.
    EXPECT_LT(glm::distance(glm::vec2(hero.x, hero.z), glm::vec2(-12.0f, -4.0f)), 1.0f) << "on the switch";
    EXPECT_GT(openedAt, 12.0) << "opened only once the hero got there";
    EXPECT_LT(openedAt, 16.5);
    EXPECT_NE(world->FindByName("LampLeft"), nullptr);
    EXPECT_NE(world->FindByName("LampRight"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The colour bought on the customization screen is what the hero wears in
// every chapter loaded afterwards.
TEST_F(Chapter1PlayTest, TheStoredBodyColourIsOnTheHeroInEveryChapter) {
    world->Assets().Open(LANTERN_CONTENT_DIR);
    world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    SliderColorPicker::Data bought;
    bought.sliderValue = 0.75f;
    bought.color = engine::Color(0.1f, 0.5f, 1.0f, 1.0f);
    // Stores the colour as JSON directly, so the customization screen itself is not opened here.
    GameConstants::SetPlayerBodyColorData(bought.ToJson());
    for (const char* chapter : {"Chapter1", "Chapter2"}) {
        SCOPED_TRACE(chapter);
        world->Scenes().LoadNow(std::string(chapter) + "Env", engine::LoadSceneMode::Single);
        world->Scenes().LoadNow(chapter, engine::LoadSceneMode::Additive);
        // One step lets the hero's scripts put the stored colour on before it is read.
        world->Step(1.0 / 60.0);
        engine::Transform* body = Hero()->transform()->Find("Body");
        ASSERT_TRUE(body);
        auto* renderer = body->gameObject()->GetComponent<engine::Renderer>();
        ASSERT_TRUE(renderer && !renderer->SharedMaterials().empty());
        const engine::Color worn = renderer->SharedMaterials().front()->GetColor();
        EXPECT_NEAR(worn.r, 0.1f, 1e-5f);
        EXPECT_NEAR(worn.g, 0.5f, 1e-5f);
        EXPECT_NEAR(worn.b, 1.0f, 1e-5f);
    }
}

// The target indicators' limits are screen pixels: turning the phone moves
// them with the screen's corners in the very frame it turns, and the
// indicator then glides back inside them.
TEST_F(Chapter1PlayTest, TheIndicatorLimitsFollowTheScreenWhenItTurns) {
    LoadChapter();
    Frames(30);
    engine::Ref<UITargetsOperator> op = UITargetsOperator::Instance();
    ASSERT_TRUE(op);
    // The limits keep fixed margins: 40 pixels at the left and right, 160 at the low y end and 320
    // at the high one. For 1920x1080 that gives 1920 - 40 = 1880 and 1080 - 320 = 760. The third
    // row repeats the first, so turning back must restore the same limits.
    struct Case {
        int width, height;
        glm::vec2 min, max;
    } cases[] = {{1080, 1920, {40, 160}, {1040, 1600}}, {1920, 1080, {40, 160}, {1880, 760}},
                 {1080, 1920, {40, 160}, {1040, 1600}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetResolution(c.width, c.height);
        Frames(1);
        const glm::vec3 lo = op->minPoint->Position(), hi = op->maxPoint->Position();
        EXPECT_NEAR(lo.x, c.min.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-3f);
        EXPECT_NEAR(hi.x, c.max.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-3f);
        Frames(120);  // the indicator glides to its new place inside them
        // The pool also holds unused entries, which are skipped. Counting the active ones keeps
        // the loop from passing without having checked an indicator.
        int shown = 0;
        for (const auto& entry : op->pooledUITargetObjects) {
            if (!entry.isActive) continue;
            ++shown;
            const glm::vec3 at = entry.uITargetObject->transform()->Position();
            EXPECT_TRUE(at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y)
                << "indicator at (" << at.x << ", " << at.y << ")";
        }
        EXPECT_GT(shown, 0) << "the first objective's goal has an indicator";
    }
}

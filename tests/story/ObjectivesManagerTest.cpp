/*
 * Checks an objective's life under the manager: the first incomplete one is set up as a live copy
 * of its template, then completed, failed, replaced or resumed after a death, and bad lists are
 * refused at load. Progress is kept in PlayerPrefs under the objective's title, so tests prepare a
 * state by writing flags before LoadStory and read the same keys afterwards. Set-up already
 * happens during the load, while a destroyed copy is merely pending until the next frame. Tests
 * that reload the story for each case wipe the preferences first and finish on the empty scene, so
 * no case inherits another's state.
 */
#include "StoryFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ContentError.h"
#include "game/story/PathDrawer.h"

#include <glm/vec3.hpp>

using engine::LogLevel;
using engine::PlayerPrefs;
using MenuSystem::MenuType;

namespace storytest {

// The helpers write and read the stored flags directly, without going through an objective, so a
// state can be prepared before the scene exists and checked without trusting the objective's own
// getters.
class ObjectivesManagerTest : public StoryTest {
protected:
    static void Completed(const char* title, bool value = true) { PlayerPrefs::SetInt(title, value ? 1 : 0); }
    // The check-point flag has its own key beside the completion flag: for "T2" that is
    // "T2_checkpoint".
    static void CheckPoint(const char* title) { PlayerPrefs::SetInt(std::string(title) + "_checkpoint", 1); }
    // Just the value 1 counts, so a title that was never stored reads as not completed.
    static bool StoredCompleted(const std::string& title) { return PlayerPrefs::GetInt(title) == 1; }
};

TEST_F(ObjectivesManagerTest, AFreshSceneSetsUpTheFirstObjective) {
    // The second objective has no extra fields. The first asks for the fire torch, refuses the
    // sucker and does not mention the light torch, which must then be absent as well.
    std::vector<ObjectiveSpec> specs = {
        {"Find the lamp", R"(, "highlightIdentifiers": ["Lamp", "Nobody", "Crate"], "needFireTorch": true,
                             "needSucker": false, "enablePathDrawerByDefault": true, "applyStartRotation": true)"},
        {"Open the door"}};
    LoadStory(specs);
    Frames(1);

    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->gameObject()->Name(), "Objective0(Clone)");
    EXPECT_NE(Current(), Template(0)) << "a live copy, not the template";
    EXPECT_TRUE(Current()->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(LiveCopies(), 1);
    EXPECT_TRUE(Open(MenuType::HUD));
    EXPECT_TRUE(HeroFree());
    EXPECT_EQ(Hero()->transform()->Position(), glm::vec3(1, 0, 0)) << "placed at the copy's start location";
    EXPECT_TRUE(Hub()->ControllerHud()->gameObject()->ActiveSelf());
    EXPECT_TRUE(Hub()->PathDrawer()->gameObject()->ActiveSelf());
    EXPECT_TRUE(Highlighted("Lamp"));
    EXPECT_FALSE(Highlighted("Door"));
    EXPECT_TRUE(Find("FireTorch"));
    EXPECT_FALSE(Find("LightTorch"));
    EXPECT_FALSE(Find("Sucker"));
    HUDMenu* hud = Hub()->HudMenu().Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->BossHealthBar()->gameObject()->ActiveSelf());
    EXPECT_FALSE(hud->PlayerHealthBar()->gameObject()->ActiveSelf());
    // The probe counts the end event, which must stay silent while an objective is left to play.
    EXPECT_EQ(ProbeHits(), 0);
    EXPECT_EQ(OtherErrors(), 0);
}

// The logged index is that of the first incomplete objective; when there is none it equals the
// length of the list, so three completed give 3 and an empty list gives 0.
TEST_F(ObjectivesManagerTest, WithNothingLeftTheEndEventIsRaisedAndTheLogCarriesTheIndex) {
    struct Case {
        const char* name;
        std::vector<ObjectiveSpec> specs;
        const char* line;
    } cases[] = {
        {"all three completed", Titles({"A1", "A2", "A3"}), "CurrentObjective 3"},
        {"an empty list", {}, "CurrentObjective 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        // Has to come before LoadStory, because the load already looks for the first incomplete
        // objective.
        for (const auto& s : c.specs) Completed(s.title.c_str());
        log.Clear();
        LoadStory(c.specs);
        EXPECT_EQ(ProbeHits(), 1);
        EXPECT_EQ(log.Count(LogLevel::Debug, c.line), 1);
        EXPECT_EQ(LiveCopies(), 0);
        EXPECT_FALSE(Open(MenuType::HUD));
        Manager().StartObjectives();
        EXPECT_EQ(ProbeHits(), 2) << "once per call";
        Load("Empty");
    }
}

TEST_F(ObjectivesManagerTest, CompletingFreezesRemovesTheCopyAndOpensTheCompleteScreen) {
    LoadStory({{"Light it", R"(, "highlightIdentifiers": ["Lamp", "Door"])"}, {"Then this"}});
    Frames(1);
    // Kept because the manager lets go of the copy on completion. The pointer stays usable until
    // the next frame carries out the destruction, which is why the second CompleteLevel call comes
    // before Frames.
    Objective* copy = Current();
    ASSERT_NE(copy, nullptr);
    log.Clear();
    copy->CompleteLevel();

    EXPECT_TRUE(StoredCompleted("Light it"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "IsCompleted True, gameObject Objective0(Clone)"), 1);
    EXPECT_TRUE(HeroFrozen());
    EXPECT_FALSE(Highlighted("Lamp"));
    EXPECT_FALSE(Highlighted("Door"));
    EXPECT_TRUE(copy->IsPendingDestroy());
    EXPECT_FALSE(Hub()->ControllerHud()->gameObject()->ActiveSelf());
    // The manager's completion handler writes this line, so here and in later tests its count
    // tells how often that handler ran.
    EXPECT_EQ(log.Count(LogLevel::Debug, "ObjectiveFailedMenu.hasSkipped False"), 1);
    EXPECT_FALSE(Open(MenuType::HUD));
    EXPECT_TRUE(Open(MenuType::ObjectiveComplete));

    copy->CompleteLevel();  // the same copy again in the same frame
    EXPECT_EQ(log.Count(LogLevel::Debug, "ObjectiveFailedMenu.hasSkipped"), 1) << "its listener is gone";

    Frames(1);
    EXPECT_EQ(LiveCopies(), 0);
    EXPECT_EQ(Manager().CurrentObjectiveGO().Get(), nullptr);

    // The complete screen's next button.
    Registry().CloseMenu(MenuType::ObjectiveComplete);
    // The first title is now stored as completed, so the search moves on to index 1 and the hero
    // is placed at that copy's start location.
    Manager().StartObjectives();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->gameObject()->Name(), "Objective1(Clone)");
    EXPECT_TRUE(HeroFree());
    EXPECT_EQ(Hero()->transform()->Position(), glm::vec3(2, 0, 0));
    EXPECT_TRUE(Open(MenuType::HUD));
}

TEST_F(ObjectivesManagerTest, TheFailedScreenDecidesUnlessTheCompletionCameFromASkip) {
    struct Case {
        const char* name;
        bool skipped;
        bool failedOpenAfter, completeOpenAfter;
    } cases[] = {
        {"caught first, then completed", false, true, false},
        {"completed by the skip reward", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        LoadStory(Titles({"S1", "S2"}));
        Frames(1);
        // Brings about by hand what a catch does to the screens, so the completion below finds the
        // failed screen already open.
        Registry().CloseMenu(MenuType::HUD);
        Registry().OpenMenu(MenuType::ObjectiveFailed);
        Frames(1);
        // Must be set before the completion, whose handler reads the flag to choose the screen and
        // then clears it. With false the failed screen stays; with true it gives way to the
        // complete screen.
        ObjectiveFailedMenu::hasSkipped = c.skipped;
        Objective* copy = Current();
        copy->SetIsCompleted(true);
        EXPECT_TRUE(StoredCompleted("S1"));
        EXPECT_TRUE(HeroFrozen());
        EXPECT_TRUE(copy->IsPendingDestroy());
        EXPECT_EQ(Open(MenuType::ObjectiveFailed), c.failedOpenAfter);
        EXPECT_EQ(Open(MenuType::ObjectiveComplete), c.completeOpenAfter);
        EXPECT_EQ(ObjectiveCompleteMenu::hasWatchedRewarded, c.skipped) << "no interstitial after a skip";
        EXPECT_FALSE(ObjectiveFailedMenu::hasSkipped);
        // A static flag outlives the scene, so the skip case would otherwise hand it on to later
        // tests.
        ObjectiveCompleteMenu::hasWatchedRewarded = false;
        Load("Empty");
    }
}

// A copy finished while it is being set up (here by its own enable
// callback) still ends with the HUD closed and the complete screen open,
// and so does one finished later in the frame of its set-up, before the HUD
// screen had its first frame.
TEST_F(ObjectivesManagerTest, ACompletionInTheFrameOfTheSetUpClosesTheHudToo) {
    struct Case {
        const char* name;
        const char* components;
    } cases[] = {
        {"while the copy is made", R"(, {"type": "CompleteOnEnable"})"},
        {"right after the set-up", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        log.Clear();
        LoadStory({{"Quick", R"(, "highlightIdentifiers": ["Lamp"])", c.components}, {"Next"}});
        // Taken before any frame runs: in the first case the copy has already completed itself
        // during the load and is just waiting to be destroyed.
        Objective* copy = Current();
        ASSERT_NE(copy, nullptr);
        // The second case completes here; a second completion in the first case would blur whether
        // the enable callback did the work.
        if (!copy->MarkedCompleted()) copy->SetIsCompleted(true);
        EXPECT_TRUE(StoredCompleted("Quick"));
        EXPECT_TRUE(copy->IsPendingDestroy());
        EXPECT_TRUE(HeroFrozen());
        EXPECT_FALSE(Highlighted("Lamp"));
        EXPECT_FALSE(Open(MenuType::HUD)) << "the HUD opened by the set-up is closed again";
        EXPECT_TRUE(Open(MenuType::ObjectiveComplete));
        EXPECT_EQ(log.Count(LogLevel::Debug, "ObjectiveFailedMenu.hasSkipped"), 1);
        // The result must also hold after the screens have had their first frames, since an
        // opening put off until then would bring the HUD back.
        Frames(2);
        EXPECT_FALSE(Open(MenuType::HUD));
        EXPECT_TRUE(Open(MenuType::ObjectiveComplete));
        EXPECT_EQ(LiveCopies(), 0);
        EXPECT_EQ(OtherErrors(), 0);
        Load("Empty");
    }
}

TEST_F(ObjectivesManagerTest, ANewSetUpTearsDownTheRunningCopyAndNeverTheNewOne) {
    LoadStory({{"T1", R"(, "highlightIdentifiers": ["Lamp"])"}, {"T2", R"(, "highlightIdentifiers": ["Door"])"}});
    Objective* first = Current();
    ASSERT_NE(first, nullptr);
    // The check-point alone makes T2 the place to start from, although T1 is still running and was
    // not completed by the player.
    CheckPoint("T2");
    Manager().StartFromCheckPoint();
    Objective* second = Current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsPendingDestroy()) << "the running copy goes";
    EXPECT_FALSE(second->IsPendingDestroy());
    EXPECT_FALSE(Highlighted("Lamp")) << "with its highlights";
    EXPECT_TRUE(Highlighted("Door"));
    EXPECT_EQ(LiveCopies(), 1);

    // The copy torn down no longer reaches the manager.
    log.Clear();
    // No frame has passed, so the first copy still exists and can be completed. The manager must
    // have stopped listening to it, or this call would freeze the hero and close the HUD of the
    // second objective.
    first->SetIsCompleted(true);
    EXPECT_EQ(log.Count(LogLevel::Debug, "ObjectiveFailedMenu.hasSkipped"), 0);
    EXPECT_TRUE(HeroFree());
    EXPECT_TRUE(Open(MenuType::HUD));
    // Carries out the pending destruction. Had the manager marked the wrong copy, the second one
    // would be gone after this.
    Frames(1);
    ASSERT_TRUE(Manager().CurrentObjectiveGO());
    EXPECT_EQ(Current(), second);
    EXPECT_EQ(LiveCopies(), 1);

    // Completing the running copy removes that copy's own object.
    second->SetIsCompleted(true);
    EXPECT_TRUE(second->IsPendingDestroy());
    Frames(1);
    EXPECT_EQ(LiveCopies(), 0);
    EXPECT_NE(Template(0), nullptr) << "templates stay";
    EXPECT_NE(Template(1), nullptr);
}

TEST_F(ObjectivesManagerTest, AfterADeathTheSceneResumesAtTheLastCheckPoint) {
    // In the second case the last check-point is objective 3, so play resumes there. Objectives 0
    // to 2 are marked completed, one warning each even for D0, which already was; from 3 on the
    // flags are cleared, so D4 loses its completion. Without a check-point all flags are cleared
    // and play starts at 0, with no warnings.
    struct Case {
        const char* name;
        std::vector<const char*> checkPoints;
        std::vector<const char*> completedBefore;
        const char* startsAs;
        std::vector<bool> completedAfter;
        int warnings;
    } cases[] = {
        {"no check-point", {}, {"D0", "D1", "D3"}, "Objective0(Clone)", {false, false, false, false, false, false}, 0},
        {"objective 3 check-pointed, 1 earlier", {"D1", "D3"}, {"D0", "D4"}, "Objective3(Clone)",
         {true, true, true, false, false, false}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        for (const char* t : c.checkPoints) CheckPoint(t);
        for (const char* t : c.completedBefore) Completed(t);
        // Set before the load, because the set-up reads the flag there and then clears it.
        ObjectivesManager::SetWasDied(true);
        log.Clear();
        LoadStory(Titles({"D0", "D1", "D2", "D3", "D4", "D5"}));
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->gameObject()->Name(), c.startsAs);
        for (std::size_t i = 0; i < c.completedAfter.size(); ++i)
            EXPECT_EQ(StoredCompleted("D" + std::to_string(i)), c.completedAfter[i]) << "objective " << i;
        EXPECT_EQ(log.Count(LogLevel::Warning, "IsCompleted True"), c.warnings);
        EXPECT_FALSE(ObjectivesManager::WasDied());
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(PlayerPrefs::GetInt("WasDied", -1), 0);
        for (const char* t : c.checkPoints)
            EXPECT_EQ(PlayerPrefs::GetInt(std::string(t) + "_checkpoint"), 1) << "check-points stay";
        // Marking the templates does not reach the manager's handler.
        EXPECT_EQ(log.Count(LogLevel::Debug, "ObjectiveFailedMenu.hasSkipped"), 0);
        EXPECT_FALSE(Open(MenuType::ObjectiveComplete));
        EXPECT_TRUE(Open(MenuType::HUD));
        EXPECT_FALSE(Current()->IsPendingDestroy());
        Load("Empty");
    }
}

TEST_F(ObjectivesManagerTest, ResetClearsBothFlagsOfEveryObjectiveAndLeavesTheDeath) {
    // Loaded before the flags are written, so the set-up runs on a fresh state and the reset is
    // what changes them.
    LoadStory(Titles({"R0", "R1", "R2"}));
    for (const char* t : {"R0", "R1", "R2"}) {
        Completed(t);
        CheckPoint(t);
    }
    ObjectivesManager::SetWasDied(true);
    Manager().Listener_ResetObjectives();
    for (const char* t : {"R0", "R1", "R2"}) {
        // With -1 as the default, 0 proves that the reset wrote the flag rather than removed the
        // key.
        EXPECT_EQ(PlayerPrefs::GetInt(t, -1), 0) << t;
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(t) + "_checkpoint", -1), 0) << t;
    }
    EXPECT_TRUE(ObjectivesManager::WasDied());
}

TEST_F(ObjectivesManagerTest, LastCompletedAndIncompleteObjectiveFollowTheStoredFlags) {
    // The last completed objective is the one just before the first incomplete one, not the
    // highest one completed: with 0 and 2 done the answers are 0 and 1. When nothing is incomplete
    // there is no such neighbour, so both are none.
    struct Case {
        const char* name;
        std::vector<bool> completed;
        int lastCompleted;  // -1: none
        int incomplete;     // -1: none
    } cases[] = {
        {"0 and 1 of 4 completed", {true, true, false, false}, 1, 2},
        {"0 not completed", {false, true, false, false}, -1, 0},
        {"all completed", {true, true, true, true}, -1, -1},
        {"a gap: the first incomplete counts", {true, false, true, false}, 0, 1},
    };
    LoadStory(Titles({"L0", "L1", "L2", "L3"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene stays loaded while the flags change, so both lookups have to read the stored
        // values at each call. They answer with templates, not with the live copy.
        for (std::size_t i = 0; i < c.completed.size(); ++i) Completed(("L" + std::to_string(i)).c_str(), c.completed[i]);
        auto expect = [&](int i) { return i < 0 ? nullptr : Template(static_cast<std::size_t>(i)); };
        EXPECT_EQ(Manager().LastCompletedObjective().Get(), expect(c.lastCompleted));
        EXPECT_EQ(Manager().IncompleteObjective().Get(), expect(c.incomplete));
    }
}

TEST_F(ObjectivesManagerTest, AFlagReadsTrueOnlyWhenExactlyOneIsStored) {
    LoadStory(Titles({"F0"}));
    Objective& o = *Template(0);
    // 2 and -1 are here because a plain test for non-zero would take them as true.
    for (int stored : {0, 1, 2, -1}) {
        PlayerPrefs::SetInt("F0", stored);
        PlayerPrefs::SetInt("F0_checkpoint", stored);
        EXPECT_EQ(o.IsCompleted(), stored == 1) << stored;
        EXPECT_EQ(o.HasEnableCheckPoint(), stored == 1) << stored;
    }
}

TEST_F(ObjectivesManagerTest, AMissingReferenceManagerIsOneErrorLinePerSwitch) {
    // The last argument leaves the reference manager out of the scene. Three identifiers still
    // give one error, so the manager is looked up once per switch and not once per name.
    LoadStory({{"Lit", R"(, "highlightIdentifiers": ["Lamp", "Door", "Crate"])"}}, "", false);
    EXPECT_EQ(log.Count(LogLevel::Error, "no SceneObjectsReferenceManager"), 1);
    ASSERT_NE(Current(), nullptr);
    Current()->SetIsCompleted(true);
    EXPECT_EQ(log.Count(LogLevel::Error, "no SceneObjectsReferenceManager"), 2) << "one for on, one for off";
    EXPECT_TRUE(Open(MenuType::ObjectiveComplete)) << "and the objective still finishes";
}

TEST_F(ObjectivesManagerTest, BadObjectiveListsAreContentErrorsAtLoad) {
    // Titles are the keys of the stored flags, so two objectives with the same title would share
    // their progress and an empty one would have no key of its own.
    struct Case {
        const char* name;
        std::vector<ObjectiveSpec> specs;
        std::string listOverride;  // replaces the objectives list when set
        const char* error;
    } cases[] = {
        {"an empty title", Titles({"Fine", ""}), "", "\"objectives\"[1] (\"Objective1\") has an empty title"},
        {"a title twice", Titles({"Same", "Other", "Same"}), "",
         "\"objectives\"[2] repeats the title \"Same\" of \"objectives\"[0]"},
        {"an entry that is none", Titles({"One"}), R"({"ref": "o0", "component": "Objective"}, null)",
         "\"objectives\"[1] is none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string scene = SceneJson(c.specs);
        if (!c.listOverride.empty()) {
            const std::string from = R"("objectives": [)";
            const auto at = scene.find(from) + from.size();
            // Replaces the text between the list's opening bracket and the next closing one, which
            // works as long as no entry in the list contains a closing bracket itself.
            scene.replace(at, scene.find(']', at) - at, c.listOverride);
        }
        WriteContent({{"build.json", R"({"scenes": ["Empty", "Story"]})"}, {"scenes/Story.json", scene}});
        OpenContent();
        // Stays empty if the load does not throw, and then both searches below fail.
        std::string what;
        try {
            Load("Story");
        } catch (const engine::ContentError& e) {
            what = e.what();
        }
        // The place of the error is checked apart from its cause, as it is the same for all the
        // cases.
        EXPECT_NE(what.find("Story.json: object \"Objectives\": component ObjectivesManager: "), std::string::npos)
            << what;
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
        EXPECT_EQ(world->FindFirstObjectOfType<ObjectivesManager>(true), nullptr) << "nothing of the file entered";
    }
}

TEST_F(ObjectivesManagerTest, FailingGoesThroughTheEndOfPlayHandlerOrSaysThereIsNone) {
    // No GameEnding object is passed in, so the hub has no handler to end play. The failure is
    // then reported once and, unlike a completion, does not remove the copy.
    LoadStory(Titles({"Fail"}));
    log.Clear();
    Current()->Listener_ObjectiveFailed();
    EXPECT_EQ(log.Count(LogLevel::Error, "no end-of-play handler"), 1);
    EXPECT_FALSE(Current()->IsPendingDestroy()) << "failure keeps the running copy";
}

}  // namespace storytest

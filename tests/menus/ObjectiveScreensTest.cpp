/*
 * Drives the complete and failed screens of a "Story" scene by tapping their buttons by name, then
 * checks which menus are open, which ads were shown and which objective runs. An ad button only
 * starts a rewarded show. EndRewardedShow then delivers the result and has to be called before the
 * next frame. Much of the follow-up, such as opening the next menu or starting the next objective,
 * is checked after one more frame. The static flags hasWatchedRewarded and hasSkipped carry a
 * reward from one screen to the next step and are not tied to a screen object, so several tests
 * check when they are cleared.
 */
#include "menus/ObjectiveScreensFixture.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"

using engine::LogLevel;
using MenuSystem::MenuType;

namespace menustest {

TEST_F(ObjectiveScreensTest, TheCompleteScreenOffersTheCheckPointOnlyWhileAnObjectiveIsLeft) {
    LoadStory();
    for (const char* title : {"Walk", "Reach", "Catch"}) {
        SCOPED_TRACE(title);
        ASSERT_EQ(Current()->Title(), title);
        // Set by hand so that the check below proves the opening clears the flag, and does not
        // merely find it at its default.
        ObjectiveCompleteMenu::hasWatchedRewarded = true;
        // Notifications add up over the three passes, so each pass compares against its own
        // starting count.
        const int notificationsBefore = NextLevelNotifications();
        ObjectiveCompleteMenu* screen = CompleteCurrent();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(IsOpen(MenuType::ObjectiveComplete));
        EXPECT_FALSE(IsOpen(MenuType::HUD));
        EXPECT_EQ(screen->saveCP_Btn->ActiveSelf(), std::string(title) != "Catch") << "the last one leaves none";
        EXPECT_FALSE(ObjectiveCompleteMenu::hasWatchedRewarded) << "every opening clears it";
        EXPECT_EQ(NextLevelNotifications() - notificationsBefore, 1);
        // After "Catch" no objective is left to move on to, so the loop ends on the open complete
        // screen.
        if (std::string(title) != "Catch") {
            Tap(screen, "Next");
            // The next pass reads Current() straight away, so the following objective is given a
            // frame to start.
            Frames(1);
        }
    }
}

// Reaches the complete screen in three ways. Either reward leaves hasWatchedRewarded set, and Next
// then goes on without an interstitial.
TEST_F(ObjectiveScreensTest, NextShowsAnInterstitialUnlessARewardedAdWasWatchedOnTheWayHere) {
    enum class Before { Nothing, CheckPointReward, SkipReward };
    const struct {
        const char* name;
        Before before;
        int interstitials;
    } cases[] = {
        {"no rewarded ad", Before::Nothing, 1},
        {"the check-point reward", Before::CheckPointReward, 0},
        {"the skip reward", Before::SkipReward, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress is stored in PlayerPrefs. Without the wipe the second case would start at
        // "Reach" instead of "Walk", and the final title check would fail.
        engine::PlayerPrefs::DeleteAll();
        LoadStory();
        ObjectiveCompleteMenu* screen = nullptr;
        if (c.before == Before::SkipReward) {
            Tap(Catch(), "Skip");
            EndRewardedShow(true);
            // The reward completes the objective at once, but the complete screen opens only in
            // the following frame, so it is fetched after that.
            Frames(1);
            screen = Complete();
        } else {
            screen = CompleteCurrent();
            if (c.before == Before::CheckPointReward) {
                Tap(screen, "CheckPoint");
                EndRewardedShow(true);
            }
        }
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(IsOpen(MenuType::ObjectiveComplete));
        // Taken once the screen is open, so the clicks of the earlier "Skip" or "CheckPoint" tap
        // are not counted against Next.
        const int clicks = Clicks(), shown = Interstitials();
        Tap(screen, "Next");
        EXPECT_EQ(Clicks() - clicks, 1);
        EXPECT_EQ(Interstitials() - shown, c.interstitials);
        EXPECT_FALSE(IsOpen(MenuType::ObjectiveComplete));
        // Next closes this screen within the tap, while the HUD and the next objective are checked
        // a frame later.
        Frames(1);
        EXPECT_TRUE(IsOpen(MenuType::HUD));
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->Title(), "Reach") << "the following objective runs";
    }
}

// Completes "Walk" and asks for a check-point. A grant marks the template of "Reach" (index 1),
// sets the watched flag and hides the button. Without a grant the button stays, so the player can
// try again.
TEST_F(ObjectiveScreensTest, OnlyACompletedCheckPointAdCheckPointsTheNextObjective) {
    const struct {
        const char* name;
        bool controller;  // an ads controller with a rewarded unit is there
        bool completed;   // the show ends completed
        bool granted;
        int failToasts;
    } cases[] = {
        {"watched to the end", true, true, true, 0},
        {"skipped", true, false, false, 0},
        {"no rewarded unit", false, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        // An empty reference means there is no rewarded unit to show.
        adsController->rewardedAd = c.controller ? engine::Ref<RewardedAd>(rewarded) : engine::Ref<RewardedAd>{};
        LoadStory();
        ObjectiveCompleteMenu* screen = CompleteCurrent();
        // The toast text is looked for among the error lines of the log, quotes included.
        const int clicks = Clicks(), toasts = log.Count(LogLevel::Error, "\"Rewarded Ad Failed to Show\"");
        Tap(screen, "CheckPoint");
        EXPECT_EQ(Clicks() - clicks, 1);
        // Without a unit the tap starts no show, so there is nothing to end; the failure toast
        // comes from the tap itself.
        if (c.controller) EndRewardedShow(c.completed);
        EXPECT_EQ(Template(1)->HasEnableCheckPoint(), c.granted);
        EXPECT_FALSE(Template(0)->HasEnableCheckPoint()) << "the objective just done is not the one check-pointed";
        EXPECT_EQ(ObjectiveCompleteMenu::hasWatchedRewarded, c.granted);
        EXPECT_EQ(screen->saveCP_Btn->ActiveSelf(), !c.granted);
        EXPECT_EQ(log.Count(LogLevel::Debug, "lastCompletedObjective Reach"), c.granted ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Error, "\"Rewarded Ad Failed to Show\"") - toasts, c.failToasts);
        // The "lastCompletedObjective" count above is absolute, not a difference. A line left from
        // the granted case would make the next case read 1 where 0 is expected.
        log.Clear();
    }
}

// Earns the check-point reward first, so that both of its effects, the set flag and the hidden
// button, are there for the reopening to undo.
TEST_F(ObjectiveScreensTest, TheSkinsRoundTripRunsTheOpeningAgain) {
    LoadStory();
    ObjectiveCompleteMenu* screen = CompleteCurrent();
    Tap(screen, "CheckPoint");
    EndRewardedShow(true);
    ASSERT_TRUE(ObjectiveCompleteMenu::hasWatchedRewarded);
    ASSERT_FALSE(screen->saveCP_Btn->ActiveSelf());
    const int notifications = NextLevelNotifications();

    Tap(screen, "Skins");
    Frames(1);
    EXPECT_TRUE(IsOpen(MenuType::PlayerCustomization));
    EXPECT_FALSE(IsOpen(MenuType::ObjectiveComplete));
    // The customization screen's back action reopens the screen it came from.
    Registry().CloseMenu(MenuType::PlayerCustomization);
    // The same screen object opens again, which is why the pointer fetched earlier can still be
    // read and tapped below.
    Registry().OpenMenu(MenuType::ObjectiveComplete);

    EXPECT_FALSE(ObjectiveCompleteMenu::hasWatchedRewarded);
    EXPECT_TRUE(screen->saveCP_Btn->ActiveSelf()) << "an objective is still left";
    EXPECT_EQ(NextLevelNotifications() - notifications, 1);
    const int shown = Interstitials();
    Tap(screen, "Next");
    EXPECT_EQ(Interstitials() - shown, 1) << "the earlier reward no longer spares the interstitial";
}

// The skip button needs both a running objective and one that belongs to the story; each refused
// case takes away one of the two.
TEST_F(ObjectiveScreensTest, TheFailedScreenOffersTheSkipOnlyForARunningStoryObjective) {
    const struct {
        const char* name;
        int objectivesDone;  // before the catch
        bool copyGone;       // the running copy was removed before the screen opened
        bool skip;
    } cases[] = {
        {"a story objective", 0, false, true},
        {"a mini-game objective", 2, false, false},
        {"no running objective", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        // An objective counts as done when its title is stored as 1. With objectivesDone at 2,
        // "Walk" and "Reach" are stored and the scene starts at "Catch", the mini-game objective.
        for (int i = 0; i < c.objectivesDone; ++i) engine::PlayerPrefs::SetInt(i == 0 ? "Walk" : "Reach", 1);
        LoadStory();
        if (c.copyGone) {
            engine::Object::Destroy(Current()->gameObject());
            // Destroy takes effect at the end of the frame, so the copy is really gone only after
            // this.
            Frames(1);
        }
        ObjectiveFailedMenu* screen = Catch();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(IsOpen(MenuType::ObjectiveFailed));
        EXPECT_EQ(screen->skipBtn->ActiveSelf(), c.skip);
    }
}

TEST_F(ObjectiveScreensTest, TheSkipRewardCompletesTheRunningObjectiveAndLeadsToTheCompleteScreen) {
    LoadStory();
    // Kept because the manager may no longer return this copy once the reward has completed it.
    Objective* running = Current();
    ObjectiveFailedMenu* screen = Catch();
    ASSERT_TRUE(ObjectivesManager::WasDied());
    const int clicks = Clicks();
    Tap(screen, "Skip");
    EXPECT_EQ(Clicks() - clicks, 1);
    EXPECT_TRUE(IsOpen(MenuType::ObjectiveFailed)) << "nothing happens before the ad ends";
    EXPECT_FALSE(ObjectiveFailedMenu::hasSkipped);

    EndRewardedShow(true);
    // Completion is recorded on the template, while the running copy is only marked for
    // destruction. The copy must be read before the next frame, which frees it.
    EXPECT_TRUE(Template(0)->IsCompleted());
    EXPECT_TRUE(running->IsPendingDestroy());
    EXPECT_FALSE(ObjectivesManager::WasDied()) << "a skipped objective is no death to resume from";
    EXPECT_FALSE(IsOpen(MenuType::ObjectiveFailed));
    EXPECT_FALSE(screen->skipBtn->ActiveSelf());
    Frames(1);
    EXPECT_TRUE(IsOpen(MenuType::ObjectiveComplete));
    EXPECT_TRUE(ObjectiveCompleteMenu::hasWatchedRewarded);
    EXPECT_FALSE(ObjectiveFailedMenu::hasSkipped) << "the objectives handled it";
}

// Covers two ways to lose the reward: the ad is not watched to the end, or it is but the objective
// has gone in the meantime.
TEST_F(ObjectiveScreensTest, ASkipWithNothingRunningOrASkippedAdGrantsNothing) {
    for (bool copyGone : {false, true}) {
        SCOPED_TRACE(copyGone ? "the running copy went while the ad played" : "the ad was skipped");
        engine::PlayerPrefs::DeleteAll();
        LoadStory();
        ObjectiveFailedMenu* screen = Catch();
        Tap(screen, "Skip");
        // Still inside the show: the frame that follows would end it as failed.
        if (copyGone) engine::Object::Destroy(Current()->gameObject());
        // The loop variable doubles as the show's result: with the copy gone the ad ends
        // completed, otherwise it ends skipped. So each pass has exactly one reason to grant
        // nothing.
        EndRewardedShow(copyGone);
        Frames(1);
        EXPECT_FALSE(ObjectiveFailedMenu::hasSkipped) << "no live objective was completed through the ad";
        EXPECT_FALSE(Template(0)->IsCompleted());
        EXPECT_TRUE(ObjectivesManager::WasDied());
        EXPECT_TRUE(IsOpen(MenuType::ObjectiveFailed)) << "continue and home are still there";
    }
}

// Crosses both rewards with both ways of losing the screen, a scene reload and a destroy still
// pending in the same frame. In all four the late reward must change neither flags, templates nor
// the running objective.
TEST_F(ObjectiveScreensTest, ARewardArrivingAfterItsScreenIsGoneIsDropped) {
    for (bool skip : {false, true})
        for (bool reloaded : {true, false}) {
            SCOPED_TRACE(std::string(skip ? "skip" : "check-point") +
                         (reloaded ? ", the scene played again" : ", the screen destroyed this frame"));
            engine::PlayerPrefs::DeleteAll();
            LoadStory();
            engine::Component* screen = nullptr;
            if (skip) screen = Catch();
            else screen = CompleteCurrent();
            Tap(screen, skip ? "Skip" : "CheckPoint");
            // Still inside the show (the next frame would end it as failed).
            if (reloaded) Load("Story");
            else engine::Object::Destroy(screen->gameObject());
            EndRewardedShow(true);
            Frames(1);
            EXPECT_FALSE(Template(1)->HasEnableCheckPoint());
            EXPECT_FALSE(ObjectiveCompleteMenu::hasWatchedRewarded);
            EXPECT_FALSE(ObjectiveFailedMenu::hasSkipped);
            if (!skip && !reloaded) continue;  // nothing runs between a completion and Next
            ASSERT_NE(Current(), nullptr);
            // A failed "Walk" was never completed, so it is still the current one. In the
            // check-point case "Walk" was completed before the reload, so the scene starts at
            // "Reach".
            EXPECT_EQ(Current()->Title(), skip ? "Walk" : "Reach") << "the scene's objective goes on untouched";
            EXPECT_FALSE(Current()->MarkedCompleted());
        }
}

TEST_F(ObjectiveScreensTest, ASkipLeftOverFromAnotherSceneIsClearedByTheNextHub) {
    // Set before the scene loads, as if an earlier scene had left it. If it survived, the plain
    // completion below could pass for a rewarded one.
    ObjectiveFailedMenu::hasSkipped = true;
    LoadStory();
    EXPECT_FALSE(ObjectiveFailedMenu::hasSkipped);
    CompleteCurrent();
    EXPECT_TRUE(IsOpen(MenuType::ObjectiveComplete));
    EXPECT_FALSE(ObjectiveCompleteMenu::hasWatchedRewarded) << "a plain completion, so Next shows an interstitial";
}

TEST_F(ObjectiveScreensTest, HomeLoadsTheHomeSceneAndPutsTheTimeScaleBack) {
    LoadStory();
    ObjectiveFailedMenu* screen = Catch();
    // Stopped on purpose, so that a final scale of 1 shows it was put back and not just never
    // changed.
    engine::Time::SetTimeScale(0.0f);
    const int clicks = Clicks();
    Tap(screen, "Home");
    EXPECT_EQ(Clicks() - clicks, 1);
    EXPECT_FALSE(IsOpen(MenuType::ObjectiveFailed));
    // The load spans many frames. The limit of 600 turns a load that never finishes into a failed
    // check instead of an endless loop.
    for (int i = 0; i < 600 && !engine::SceneManager::IsSceneLoaded("UI"); ++i) Frames(1);
    ASSERT_TRUE(engine::SceneManager::IsSceneLoaded("UI"));
    // The time scale comes back some time after the scene counts as loaded, so more frames are run
    // before it is read.
    Frames(120);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(ObjectiveScreensTest, ContinuePlaysTheChapterAgainFromTheLastCheckPoint) {
    LoadStory();
    // Completing "Walk" and watching the ad check-points "Reach", which is where the chapter has
    // to resume later.
    Tap(CompleteCurrent(), "CheckPoint");
    EndRewardedShow(true);
    Tap(Complete(), "Next");
    Frames(1);
    ASSERT_EQ(Current()->Title(), "Reach");
    ObjectiveFailedMenu* screen = Catch();
    const int clicks = Clicks();
    Tap(screen, "Continue");
    EXPECT_EQ(Clicks() - clicks, 1);
    EXPECT_FALSE(IsOpen(MenuType::ObjectiveFailed));
    // Serves only as an address to compare with. The reload may destroy this manager, so it must
    // not be dereferenced afterwards.
    ObjectivesManager* before = &Manager();
    for (int i = 0; i < 600 && GameManager::Instance()->ObjectivesManager().Get() == before; ++i) Frames(1);
    ASSERT_NE(&Manager(), before) << "the chapter was loaded again";
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Title(), "Reach") << "play resumes at the check-pointed objective";
    EXPECT_FALSE(ObjectivesManager::WasDied());
}

TEST_F(ObjectiveScreensTest, ContinueWithNoChapterLeftGoesHome) {
    LoadStory();
    // Stored after the load, so the story still plays now, but Continue finds its only chapter
    // completed.
    engine::PlayerPrefs::SetInt("Story_IsCompleted", 1);
    engine::Time::SetTimeScale(0.0f);
    Tap(Catch(), "Continue");
    for (int i = 0; i < 600 && !engine::SceneManager::IsSceneLoaded("UI"); ++i) Frames(1);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("UI"));
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("Story"));
    Frames(120);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace menustest

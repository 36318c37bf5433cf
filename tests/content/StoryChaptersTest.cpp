/*
 * Plays the shipped story and its first mini-game in a stepped world, pressing the screens' own
 * button handlers to move on. Boot loads the first scene of the build list, StepUntil advances
 * time until a condition holds, and Settle waits for the loading panel to go down. Each scene
 * change needs that same order: wait for the scene, settle, then fetch the managers and screens
 * again, since they belong to what is loaded now. Objectives are ended by calling CompleteLevel
 * directly, except in the mini-game, which is left to run out.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/play/GameManager.h"
#include "game/flow/LoadingScreen.h"
#include "game/blocks/FillBar.h"
#include "game/menus/HUDMenu.h"
#include "game/menus/HomeMenu.h"
#include "game/menus/MenuManager.h"
#include "game/menus/ObjectiveCompleteMenu.h"
#include "game/story/GameEnding.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/StoryLoader.h"
#include "game/story/StoryManager.h"
#include "game/player/PlayerOrganizer.h"

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

using engine::PlayerPrefs;
using engine::SceneManager;
using MenuSystem::MenuType;

// The shipped story, driven through its own screens from the first scene.
class StoryChaptersTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    }
    void Boot() {
        world->Scenes().LoadNow(world->Scenes().BuildList().front(), engine::LoadSceneMode::Single);
        StepUntil([] { return SceneManager::IsSceneLoaded("UI"); });
        Settle();
    }
    // Steps until `done` holds; fails after a minute of play.
    void StepUntil(const std::function<bool()>& done) {
        // 60 * 60 steps of 1/60 second make 3600 steps, or 60 seconds of game time. The condition
        // is tested before each step, so one that already holds costs no time. Running out records
        // a failure but does not stop the test: the caller carries on with the next line.
        for (int i = 0; i < 60 * 60; ++i) {
            if (done()) return;
            world->Step(1.0 / 60.0);
        }
        ADD_FAILURE() << "condition never held";
    }
    // Until the loading panel is down.
    void Settle() {
        // Lets two frames pass before the first look at the panel. A missing LoadingScreen counts
        // as not settled yet, so the wait goes on until there is one and its panel is inactive.
        Frames(2);
        StepUntil([] {
            engine::Ref<LoadingScreen> loading = LoadingScreen::Instance();
            return loading && !loading->panel->ActiveSelf();
        });
    }
    static bool Loaded(const std::string& name) { return SceneManager::IsSceneLoaded(name); }
    // A chapter is on screen with its environment scene, when it has one.
    static bool Loaded(const StoryManager::StoryData& chapter) {
        // An empty envScene means the chapter has no environment scene, and then the story scene
        // alone decides.
        return (chapter.envScene.empty() || Loaded(chapter.envScene)) && Loaded(chapter.sceneName);
    }
    static MenuSystem::MenuManager& Registry() { return *MenuSystem::MenuManager::Instance(); }
    template <class T>
    static T* Screen(MenuType type) {
        // Gives null both when the registry holds no screen of this type and when the screen it
        // holds is not a T, so callers can assert on the result.
        auto it = Registry().InSceneMenus.find(type);
        return it == Registry().InSceneMenus.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
    }
};

// Each chapter listed on the home screen loads as its story scene (with its
// environment scene, when it has one), plays through its objectives and, once completed, loads the
// next; after the last the game goes home.
TEST_F(StoryChaptersTest, EveryShippedChapterCompletesThenLoadsTheNextAndTheLastGoesHome) {
    Boot();
    ASSERT_TRUE(StoryManager::Instance()) << "the home scene holds the story";
    // Copied by value: the loop below goes on reading the list while scenes, and the managers in
    // them, are loaded and replaced.
    const std::vector<StoryManager::StoryData> chapters = StoryManager::Instance()->Stories();
    ASSERT_GE(chapters.size(), 4u) << "walking, the bog, the road and the lair";
    const auto& build = world->Scenes().BuildList();
    ASSERT_TRUE(Screen<HomeMenu>(MenuType::Home));
    Screen<HomeMenu>(MenuType::Home)->Listener_PlayBtn();

    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const StoryManager::StoryData& chapter = chapters[i];
        SCOPED_TRACE(chapter.sceneName);
        EXPECT_NE(std::find(build.begin(), build.end(), chapter.sceneName), build.end());
        if (!chapter.envScene.empty()) {
            EXPECT_NE(std::find(build.begin(), build.end(), chapter.envScene), build.end());
        }
        // The Play button starts the first chapter and the Next button of the previous chapter's
        // last objective starts the others, so each pass begins by waiting for a load already
        // asked for.
        StepUntil([&] { return Loaded(chapter); });
        Settle();
        ASSERT_TRUE(StoryManager::Instance());
        EXPECT_EQ(StoryManager::Instance()->CurrentStoryIndex(), static_cast<int>(i));
        ASSERT_TRUE(GameManager::Instance() && GameManager::Instance()->GameEnding()) << "a hub with an end of play";
        // Fetched again in each chapter, as the hub of the chapter before went with its scene.
        ObjectivesManager& objectives = *GameManager::Instance()->ObjectivesManager();
        ASSERT_GE(objectives.objectives.size(), 1u);
        for (std::size_t k = 0; k < objectives.objectives.size(); ++k) {
            ASSERT_TRUE(objectives.CurrentObjectiveGO()) << k;
            // The running objective must be the k-th of the list, which shows that Next moves on
            // one at a time and in order. Titles are compared, not the objects themselves.
            EXPECT_EQ(objectives.CurrentObjectiveGO()->Title(), objectives.objectives[k]->Title());
            objectives.CurrentObjectiveGO()->CompleteLevel();
            Frames(2);
            ASSERT_TRUE(Registry().IsMenuOpen(MenuType::ObjectiveComplete));
            Screen<ObjectiveCompleteMenu>(MenuType::ObjectiveComplete)->Listener_NextBtn();
        }
        // This record was copied before play began, so completion must be visible through the
        // older copy too.
        EXPECT_TRUE(chapter.IsCompleted());
    }
    StepUntil([] { return Loaded("UI"); });
    Settle();
    // Back home, time must run at full speed again, no chapter may be current and the died flag
    // must be cleared, or the next play would start from leftovers.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(StoryManager::Instance()->CurrentStory(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(ObjectivesManager::kWasDiedKey, 0), 0);

    // Play with the story done: the home screen stays and says so.
    Screen<HomeMenu>(MenuType::Home)->Listener_PlayBtn();
    // Runs on for 200 frames so that a load wrongly started by the button has time to show.
    Frames(200);
    EXPECT_TRUE(Loaded("UI"));
    EXPECT_TRUE(Registry().IsMenuOpen(MenuType::Home));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A hero who reaches the first goal while the count-down still runs closes
// the HUD under it; every later objective must still show the health bar
// its organiser asks for, the pause button, and no count-down stuck on a number.
TEST_F(StoryChaptersTest, EachObjectiveShowsItsHealthBarAndThePauseButtonEvenWhenTheFirstEndsDuringTheCountDown) {
    Boot();
    Screen<HomeMenu>(MenuType::Home)->Listener_PlayBtn();
    const std::vector<StoryManager::StoryData> chapters = StoryManager::Instance()->Stories();
    for (const StoryManager::StoryData& chapter : chapters) {
        SCOPED_TRACE(chapter.sceneName);
        StepUntil([&] { return Loaded(chapter); });
        Settle();
        ObjectivesManager& objectives = *GameManager::Instance()->ObjectivesManager();
        // These pointers serve for one chapter only; the next pass looks the HUD up again after
        // its scene has loaded.
        HUDMenu* hud = Screen<HUDMenu>(MenuType::HUD);
        ASSERT_TRUE(hud);
        engine::Transform* pause = hud->transform()->Find("PauseBtn");
        engine::Transform* countDown = hud->transform()->Find("CountDown");
        ASSERT_TRUE(pause && countDown);
        // Without a count-down on screen here, the first objective would not end in the middle of
        // it and the rest of the test would prove nothing.
        ASSERT_TRUE(countDown->gameObject()->ActiveInHierarchy()) << "the first goal is reached inside the count-down";
        for (std::size_t k = 0; k < objectives.objectives.size(); ++k) {
            SCOPED_TRACE("objective " + std::to_string(k));
            ASSERT_TRUE(objectives.CurrentObjectiveGO());
            Frames(2);
            // An objective asks for the bar by carrying a PlayerOrganizer component; without one
            // the bar must stay hidden.
            const bool asksForBar = objectives.CurrentObjectiveGO()->GetComponent<PlayerOrganizer>() != nullptr;
            EXPECT_EQ(hud->PlayerHealthBar()->gameObject()->ActiveInHierarchy(), asksForBar);
            // The first objective skips this wait, since 240 more frames would let its count-down
            // run on and it has to end inside it. The later ones need the wait, so that a
            // count-down of their own is over before the checks.
            if (k > 0) {
                Frames(4 * 60);
                EXPECT_TRUE(pause->gameObject()->ActiveInHierarchy()) << "the player can pause";
                EXPECT_FALSE(countDown->gameObject()->ActiveInHierarchy()) << "no count-down left standing";
            }
            objectives.CurrentObjectiveGO()->CompleteLevel();
            Frames(2);
            ASSERT_TRUE(Registry().IsMenuOpen(MenuType::ObjectiveComplete));
            Screen<ObjectiveCompleteMenu>(MenuType::ObjectiveComplete)->Listener_NextBtn();
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The mini-game's count-down runs out: its end opens the results path with
// the three keys in order, and the stand-in results screen leads home.
TEST_F(StoryChaptersTest, TheMiniGameEndsOnTheResultsWithItsKeys) {
    Boot();
    StoryManager::Instance()->LoadMiniGame(0, false);
    // The mini-game's index is 0, the same one passed to the load above and expected as "0" in the
    // logged results below.
    const std::string scene = StoryManager::Instance()->MiniGames().at(0).sceneName;
    StepUntil([&] { return Loaded(scene); });
    Settle();
    ObjectivesManager& objectives = *GameManager::Instance()->ObjectivesManager();
    ASSERT_TRUE(objectives.CurrentObjectiveGO());
    ASSERT_TRUE(objectives.CurrentObjectiveGO()->IsMiniGame());
    // Cleared before the time runs out, so the check further down shows that ending this way does
    // not set it.
    ObjectivesManager::SetWasDied(false);
    // Nobody completes the objective here. The mini-game must end by itself within the 60 seconds
    // that StepUntil allows.
    StepUntil([] { return Registry().IsMenuOpen(MenuType::MiniGameCompleted); });
    // The pointer form of any_cast gives null when the screen was handed another type, where the
    // reference form would throw, so the assertion below can report it.
    const auto* results =
        std::any_cast<GameEnding::ResultsMap>(&Screen<MenuSystem::Menu>(MenuType::MiniGameCompleted)->pram);
    ASSERT_TRUE(results);
    // The entries are read by position, so their order is part of what is checked, as well as
    // their keys.
    ASSERT_EQ(results->Entries().size(), 3u);
    EXPECT_EQ(results->Entries()[0].first, "miniGameIndex");
    EXPECT_EQ(results->Entries()[1].first, "leaderboardIndex");
    EXPECT_EQ(results->Entries()[2], (std::pair<std::string, std::string>{"maxScoreKey", "GhostCaptureMaxScore"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Mini-game results {\"miniGameIndex\":\"0\""));
    EXPECT_FALSE(ObjectivesManager::WasDied());
    EXPECT_FALSE(Registry().IsMenuOpen(MenuType::HUD));

    world->FindFirstObjectOfType<StoryLoader>()->Listener_LoadHome();
    StepUntil([] { return Loaded("UI"); });
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

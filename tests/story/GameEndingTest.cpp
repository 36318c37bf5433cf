/*
 * Checks how play ends: a catch or an objective's failure must close the HUD, start the caught
 * sound and open one screen, either the failed screen or the mini-game results, and then stay
 * latched until a reset or the next set-up. The fixture loads a story scene, wires the handler to
 * the hub and records the screens as they open, so a test can count openings instead of seeing
 * just the final state. The later tests need no story: they check the results map by itself and
 * the mini-game rules on components whose references are set before the first frame runs.
 */
#include "StoryFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/blocks/Counter.h"
#include "game/blocks/Timer.h"
#include "game/enemies/ObjectThrower.h"
#include "game/story/BounceCaptureMiniGameHandler.h"
#include "game/story/CaptureGhostMiniGameHandler.h"
#include "game/story/GameEnding.h"
#include "game/story/MiniGameData.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

using MenuSystem::MenuType;

namespace storytest {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A story scene whose hub holds an end-of-play handler with a catch sound;
// the registry's opened screens are recorded in order.
class GameEndingTest : public StoryTest {
protected:
    // The trailing comma belongs to the text, since the fragment is put into the scene's JSON in
    // front of other objects. The sound source sits on the same object as the handler, which is
    // how Play finds it with GetComponent.
    static constexpr const char* kEnding = R"(
        {"id": "ending", "name": "GameEnding", "components": [{"type": "AudioSource"}, {"type": "GameEnding"}]},)";

    // Call this first in a test; the pointers below are null until then. The listener is added
    // after the scene has loaded, so the HUD opened by the objective's set-up is not in the record
    // and the counts start from nothing.
    void Play(const std::vector<ObjectiveSpec>& specs) {
        LoadStory(specs, kEnding);
        ending = world->FindFirstObjectOfType<GameEnding>();
        Hub()->SetGameEnding(ending);
        audio = ending->GetComponent<engine::AudioSource>();
        // Two seconds is far longer than the few frames a test steps, so the clip is still playing
        // at a second catch and its time shows whether it was started again.
        audio->SetClip(std::make_shared<engine::AudioClip>("Caught", 2.0f));
        ending->caughtAudio = audio;
        Registry().OnMenuOpen.AddListener(ending, [this](MenuSystem::Menu* m) { opened.push_back(m->MenuType()); });
        Frames(1);
    }
    int Opened(MenuType t) const { return static_cast<int>(std::count(opened.begin(), opened.end(), t)); }
    // The caught sound started again from its beginning this frame.
    bool SoundRestarted() { return audio->IsPlaying() && audio->Time() == 0.0f; }
    MenuSystem::Menu* Screen(MenuType t) { return Registry().InSceneMenus.at(t).Get(); }
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so a screen without results compares as an empty list.
    Entries ResultsOf(MenuSystem::Menu* menu) {
        const auto* map = std::any_cast<GameEnding::ResultsMap>(&menu->pram);
        return map ? map->Entries() : Entries{};
    }
    // Continues an objective's JSON fields, hence the leading comma. The key goes in unescaped, so
    // it must not contain quotes or backslashes.
    static std::string MiniGame(int index, int board, const char* key) {
        return R"(, "isMiniGame": true, "miniGameIndex": )" + std::to_string(index) + R"(, "leaderboardIndex": )" +
               std::to_string(board) + R"(, "maxScoreKey": ")" + key + "\"";
    }

    GameEnding* ending = nullptr;
    engine::AudioSource* audio = nullptr;
    std::vector<MenuType> opened;
};

TEST_F(GameEndingTest, TwoCatchesInOneFrameEndPlayOnce) {
    Play(Titles({"First", "Second"}));
    ASSERT_TRUE(Open(MenuType::HUD));
    ASSERT_TRUE(Hub()->ControllerHud()->gameObject()->ActiveSelf());
    ending->CaughtPlayer();
    EXPECT_FALSE(Hub()->ControllerHud()->gameObject()->ActiveSelf())
        << "the touch controls would take the failed screen's taps";
    ASSERT_TRUE(SoundRestarted());
    // Moves the clip's time off zero. Without this frame a second start could not be told from the
    // first.
    Frames(1);
    ending->CaughtPlayer();
    EXPECT_FALSE(SoundRestarted()) << "the second catch plays nothing";
    EXPECT_EQ(Opened(MenuType::ObjectiveFailed), 1);
    EXPECT_FALSE(Open(MenuType::HUD));
    EXPECT_TRUE(ObjectivesManager::WasDied());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ObjectivesManager::kWasDiedKey, 0), 1);
    EXPECT_TRUE(ending->IsPlayerCaught());

    // The objective's own failure goes the same way and is latched too.
    Current()->Listener_ObjectiveFailed();
    // The count is still 1 although three calls have now asked for an end: two catches and one
    // failure.
    EXPECT_EQ(Opened(MenuType::ObjectiveFailed), 1);
    EXPECT_EQ(OtherErrors(), 0);
}

TEST_F(GameEndingTest, TheNextObjectiveSetUpLetsTheHeroBeCaughtAgain) {
    Play(Titles({"First", "Second"}));
    ending->CaughtPlayer();
    ObjectivesManager::SetWasDied(false);
    Registry().CloseMenu(MenuType::ObjectiveFailed);
    // ResetVars is not called here: the set-up itself has to release the latch, which the next
    // catch proves by raising the count from 1 to 2.
    Manager().StartObjectives();
    Frames(1);
    EXPECT_FALSE(ending->IsPlayerCaught());
    ending->CaughtPlayer();
    EXPECT_EQ(Opened(MenuType::ObjectiveFailed), 2);
}

// The objective was just completed: its screen stays, the completion
// stands and no death is stored.
TEST_F(GameEndingTest, ACatchOverTheCompleteScreenOnlyPlaysTheSound) {
    Play(Titles({"First", "Second"}));
    Current()->CompleteLevel();
    Frames(1);
    ASSERT_TRUE(Open(MenuType::ObjectiveComplete));
    ending->CaughtPlayer();
    EXPECT_TRUE(SoundRestarted());
    EXPECT_TRUE(Open(MenuType::ObjectiveComplete));
    EXPECT_EQ(Opened(MenuType::ObjectiveFailed), 0);
    EXPECT_FALSE(ObjectivesManager::WasDied());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("First", 0), 1);
}

TEST_F(GameEndingTest, AMiniGameEndsOnceWithTheResultsInTheirOrder) {
    Play({{"Ghosts", MiniGame(2, 1, "")}});
    // Puts the flag at a known false, so the checks below show that ending a mini-game does not
    // set it.
    ObjectivesManager::SetWasDied(false);
    Current()->Listener_ObjectiveFailed();
    EXPECT_TRUE(SoundRestarted());
    EXPECT_FALSE(Open(MenuType::HUD));
    EXPECT_FALSE(Hub()->ControllerHud()->gameObject()->ActiveSelf());
    ASSERT_TRUE(Open(MenuType::MiniGameCompleted));
    // Comparing vectors also compares the order of the entries, which a lookup by key would not
    // notice.
    EXPECT_EQ(ResultsOf(Screen(MenuType::MiniGameCompleted)),
              (Entries{{"miniGameIndex", "2"}, {"leaderboardIndex", "1"}, {"maxScoreKey", ""}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug,
                             R"(Mini-game results {"miniGameIndex":"2","leaderboardIndex":"1","maxScoreKey":""})"));
    EXPECT_FALSE(ObjectivesManager::WasDied());
    EXPECT_TRUE(Current()) << "the live copy stays for the results screen";

    // A death in the same frame as the timer running out: one results screen.
    Frames(1);
    // The failure above already ended the mini-game. A direct end and a catch share its latch, so
    // neither opens a screen nor restarts the sound.
    ending->EndMiniGame(2, 1, "");
    ending->CaughtPlayer();
    EXPECT_FALSE(SoundRestarted());
    EXPECT_EQ(Opened(MenuType::MiniGameCompleted), 1);
    EXPECT_EQ(Opened(MenuType::ObjectiveFailed), 0);
    EXPECT_FALSE(ObjectivesManager::WasDied());

    // A restart of the objective ends anew with a new map.
    ending->ResetVars();
    ending->EndMiniGame(0, 3, "best");
    EXPECT_EQ(Opened(MenuType::MiniGameCompleted), 2);
    EXPECT_EQ(ResultsOf(Screen(MenuType::MiniGameCompleted)),
              (Entries{{"miniGameIndex", "0"}, {"leaderboardIndex", "3"}, {"maxScoreKey", "best"}}));
}

// Caught by an enemy during a mini-game: the mini-game is over; the story's
// failed screen would continue into a chapter.
TEST_F(GameEndingTest, ACatchDuringAMiniGameShowsItsResults) {
    // The catch passes no numbers, so index 1, board 4 and the key must come from the running
    // objective's own fields.
    Play({{"Ghosts", MiniGame(1, 4, "GhostBest")}});
    ending->CaughtPlayer();
    EXPECT_EQ(Opened(MenuType::ObjectiveFailed), 0);
    ASSERT_EQ(Opened(MenuType::MiniGameCompleted), 1);
    EXPECT_EQ(ResultsOf(Screen(MenuType::MiniGameCompleted)),
              (Entries{{"miniGameIndex", "1"}, {"leaderboardIndex", "4"}, {"maxScoreKey", "GhostBest"}}));
    EXPECT_FALSE(ObjectivesManager::WasDied());
}

TEST_F(GameEndingTest, WithoutASoundOrAResultsScreenTheRestStillHappens) {
    Play(Titles({"First"}));
    ending->caughtAudio = {};
    ending->CaughtPlayer();
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_EQ(Opened(MenuType::ObjectiveFailed), 1);
    EXPECT_TRUE(ObjectivesManager::WasDied());

    // No results template: the registry's first screen is not the results.
    ending->ResetVars();
    std::erase_if(Registry().menus, [](const engine::Ref<MenuSystem::Menu>& m) {
        return m && m->MenuType() == MenuType::MiniGameCompleted;
    });
    ending->EndMiniGame(0, 0, "");
    // The one entry is the failed screen from before. Falling back to some other screen would make
    // it 2.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no results screen"), 1);
}

TEST(ResultsMapTest, NumbersAreDecimalTextAndTheKeyIsKeptAsGiven) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The key with a non-ASCII letter must come back byte for byte.
    struct Case {
        int index, board;
        std::string key;
        Entries entries;
    } cases[] = {
        {-12, 0, "best", {{"miniGameIndex", "-12"}, {"leaderboardIndex", "0"}, {"maxScoreKey", "best"}}},
        {1000000, 7, "", {{"miniGameIndex", "1000000"}, {"leaderboardIndex", "7"}, {"maxScoreKey", ""}}},
        {0,
         -2147483647 - 1,
         "Ä key",
         {{"miniGameIndex", "0"}, {"leaderboardIndex", "-2147483648"}, {"maxScoreKey", "Ä key"}}},
    };
    for (const Case& c : cases) {
        GameEnding::ResultsMap map = GameEnding::MakeResultsMap(c.index, c.board, c.key);
        EXPECT_EQ(map.Entries(), c.entries);
        // Fatal on failure, because the next line dereferences the result.
        ASSERT_TRUE(map.Find("maxScoreKey"));
        EXPECT_EQ(*map.Find("maxScoreKey"), c.key);
        EXPECT_EQ(map.Find("missing"), nullptr);
    }
}

// The mini-game rules, on components made in code.
class MiniGameRulesTest : public testing_support::GameTest {
protected:
    // The world keeps the object; the test just borrows the pointer. Set references on the
    // component before the next Frames call, when it starts.
    template <class T>
    T* Make(const char* name) {
        return world->CreateGameObject(name)->AddComponent<T>();
    }
};

TEST_F(MiniGameRulesTest, BounceRowsPickTheFirstThresholdBelowTheScore) {
    auto* counter = Make<Counter>("Score");
    auto* thrower = Make<ObjectThrower>("Thrower");
    auto* handler = Make<BounceCaptureMiniGameHandler>("Rules");
    handler->scorer = counter;
    handler->thrower = thrower;
    // Each row holds a score threshold, a number of throws and a bounce direction. Rows are tried
    // from the top and the score must be strictly greater: 10 fails 20 and 10 and takes the last
    // row's 3 throws, 11 takes 4, and 0 matches no row. Thresholds therefore have to descend; with
    // the 0 row first, a score of 21 would get 3.
    handler->difficultyInfos = {{20, 6, {0, 6, 0}}, {10, 4, {0, 4, 0}}, {0, 3, {0, 3, 0}}};
    Frames(1);  // subscribes at start
    struct Case {
        int score;
        int throws;  // 99: unchanged
    } cases[] = {{0, 99}, {1, 3}, {10, 3}, {11, 4}, {21, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Values found in no row, set again for each case, so that an unchanged thrower is not
        // mistaken for one still holding the previous row.
        thrower->SetMaxThrows(99);
        thrower->bounceDirection = {9, 9, 9};
        counter->count = c.score;
        thrower->onBurstComplete.Raise();
        EXPECT_EQ(thrower->MaxThrows(), c.throws);
        // In the table the y of each direction equals its throws, so one expected number covers
        // both.
        const float y = c.throws == 99 ? 9.0f : static_cast<float>(c.throws);
        EXPECT_EQ(thrower->bounceDirection.y, y);
    }
    handler->difficultyInfos.clear();
    thrower->SetMaxThrows(5);
    counter->count = 50;
    thrower->onBurstComplete.Raise();
    EXPECT_EQ(thrower->MaxThrows(), 5) << "an empty table changes nothing";
}

TEST_F(MiniGameRulesTest, EachGhostCaptureAddsAShrinkingBonus) {
    // The cases sit on both sides of each step: up to 5 captures give 10 seconds, 6 to 10 give 8,
    // 11 to 15 give 6, and from 16 on it stays at 4.
    struct Case {
        int count;
        float bonus;
    } cases[] = {{0, 10}, {5, 10}, {6, 8}, {10, 8}, {11, 6}, {15, 6}, {16, 4}, {40, 4}};
    auto* kills = Make<Counter>("Kills");
    kills->maxCount = 100;
    auto* timer = Make<Timer>("Timer");
    auto* handler = Make<CaptureGhostMiniGameHandler>("Rules");
    handler->killCounter = kills;
    handler->gameTimer = timer;
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(CaptureGhostMiniGameHandler::Bonus(c.count), c.bonus);
        kills->count = c.count;
        // Back to 5 each time, or the bonuses would add up over the cases. With 6 captures the
        // timer then reads 5 + 8 = 13.
        timer->SetCrrTime(5.0f);
        handler->Listener_UpdateDifficulty();
        EXPECT_FLOAT_EQ(timer->CrrTime(), 5.0f + c.bonus);
    }
}

TEST_F(MiniGameRulesTest, PlayTimeGrowsWithGameTimeAndStandsStillWhilePaused) {
    auto* counter = Make<Counter>("Score");
    auto* timer = Make<Timer>("Timer");
    auto* data = Make<MiniGameData>("Data");
    data->counter = counter;
    data->timer = timer;
    EXPECT_EQ(data->TotalTime(), 0.0f) << "before the timer bound itself";
    Frames(1);
    // Measures from now, so the frame already run does not count. Sixty frames make about one
    // second, and the tolerance leaves room for roughly one frame.
    timer->startTime = engine::Time::GetTime();
    counter->count = 7;
    Frames(60);
    EXPECT_NEAR(data->TotalTime(), 1.0f, 0.02f);
    EXPECT_EQ(data->Score(), 7);
    engine::Time::SetTimeScale(0.0f);
    const float paused = data->TotalTime();
    Frames(60);
    EXPECT_EQ(data->TotalTime(), paused);
    // The time scale is global and would leave later tests paused.
    engine::Time::SetTimeScale(1.0f);
    // With the references emptied, both values fall back to 0.
    data->counter = {};
    data->timer = {};
    EXPECT_EQ(data->Score(), 0);
    EXPECT_EQ(data->TotalTime(), 0.0f);
}

}  // namespace
}  // namespace storytest

#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include "engine/prefs/PlayerPrefs.h"

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using testing_app::Occurrences;

namespace {

using PlayRun = testing_app::RunResult;

// The program plays a shipped input script from a fresh data folder; a run
// still going after two minutes is stopped, so a fault cannot hang the suite.
PlayRun PlayScript(const std::string& script, const fs::path& data) {
    return testing_app::Lantern("--seconds 90 --seed 1 --data " + data.string() + " --input " + LANTERN_CONTENT_DIR +
                                "/input/" + script,
                            120);
}

// The first two chapters, played headless by each of their scripts from boot
// to the driving chapter, whose pause screen leads home to the Exit: what is
// stored afterwards is what the player earned. The whole game's script has
// its own test.
class StoryPlayThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("lantern-story-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        fs::remove_all(data);
    }
    fs::path data;
};

TEST_F(StoryPlayThroughTest, EachScriptFinishesTheStoryAndStoresItsProgress) {
    struct Case {
        const char* script;
        int failedScreens;     // times the hero was caught
        int bridgeStarts;      // times "Cross the Bridge" was set up
        int beaconCheckPoint;  // the stored check-point of "Light the Beacon"
        int interstitials;     // one per Next and one for the pause screen's Exit, none right after a check-point bought with a rewarded ad
    } cases[] = {
        // Caught after buying the check-point: continue resumes at the beacon.
        {"DeathCheckPointResume.json", 1, 1, 1, 4},
        // Caught without one: continue starts the chapter over.
        {"FailedObjectiveContinue.json", 1, 2, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove_all(data);
        const PlayRun run = PlayScript(c.script, data);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Quit requested"), std::string::npos) << "ends on the home screen's Exit";
        EXPECT_NE(run.output.find("scenes: UI; player: Zoë ONeil; chapters completed: 2 of 4"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("] Error "), std::string::npos) << "no error line\n" << run.output;
        EXPECT_EQ(run.output.find("the tap meant for"), std::string::npos) << "every tap reached its button";
        EXPECT_EQ(Occurrences(run.output, "Instantiated ObjectiveFailed"), c.failedScreens);
        EXPECT_EQ(Occurrences(run.output, "Objective: Cross the Bridge"), c.bridgeStarts);
        EXPECT_EQ(Occurrences(run.output, "Showing Ad: Interstitial"), c.interstitials);
        EXPECT_EQ(run.output.find("ALREADY_SHOWING"), std::string::npos) << "each Next waits for the ad before it";

        PlayerPrefs::Open(data);
        // Typed as "Zoë  O'Neil!": one space kept, the marks dropped, the ë kept.
        EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Zoë ONeil");
        for (const char* title : {"Reach the Lamp", "Open the Gate", "Cross the Bridge", "Light the Beacon"})
            EXPECT_EQ(PlayerPrefs::GetInt(title, 0), 1) << title;
        for (const char* chapter : {"Chapter1_IsCompleted", "Chapter2_IsCompleted"})
            EXPECT_EQ(PlayerPrefs::GetInt(chapter, 0), 1) << chapter;
        EXPECT_EQ(PlayerPrefs::GetInt("Light the Beacon_checkpoint", 0), c.beaconCheckPoint);
        EXPECT_EQ(PlayerPrefs::GetInt("WasDied", 0), 0) << "every death was consumed by the chapter's reload";
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }
}

}  // namespace

namespace {

// The home screen's ghost-capture button: the count-down runs out, the
// results path gets the three keys in order, and its Home leads back.
TEST_F(StoryPlayThroughTest, TheMiniGameScriptEndsOnItsResultsAndGoesHome) {
    const PlayRun run = PlayScript("GhostCaptureMiniGame.json", data);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(
        Occurrences(
            run.output,
            R"(Mini-game results {"miniGameIndex":"0","leaderboardIndex":"0","maxScoreKey":"GhostCaptureMaxScore"})"),
        1)
        << run.output;
    EXPECT_NE(run.output.find("Quit requested"), std::string::npos);
    EXPECT_NE(run.output.find("scenes: UI; player: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("chapters completed: 0 of 4"), std::string::npos) << "a mini-game is no chapter";
    EXPECT_EQ(run.output.find("] Error "), std::string::npos) << run.output;
    PlayerPrefs::Open(data);
    EXPECT_EQ(PlayerPrefs::GetInt("WasDied", 0), 0) << "the end of a mini-game is no death";
    EXPECT_EQ(PlayerPrefs::GetInt("Catch the Ghosts", 0), 0);
    PlayerPrefs::Close();
}

}  // namespace

// The whole game's script, as `make play` plays it: every chapter to its end
// (one catch by chapter two's guard and a continue from the check-point on the way), both mini-games from the home
// screen's list to their results, then Exit. What a player meets is read from
// the run's log, what they earned from the stored keys.
#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include "engine/prefs/PlayerPrefs.h"

#include <unistd.h>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using testing_app::Occurrences;

namespace {

class FullPlayThroughTest : public testing_app::ScratchFolderTest {
protected:
    FullPlayThroughTest() : ScratchFolderTest("lantern-full") {}
    const std::filesystem::path& data = root;
};

TEST_F(FullPlayThroughTest, APlayerMeetsEveryPartOfTheGameAndEndsOnTheHomeScreensExit) {
    const testing_app::RunResult run =
        testing_app::Lantern("--seconds 240 --seed 1 --verbose --data " + data.string() + " --input " +
                                 LANTERN_CONTENT_DIR + "/input/FullPlayThrough.json",
                             120);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_EQ(out.find("] Error "), std::string::npos) << out;
    EXPECT_EQ(out.find("the tap meant for"), std::string::npos) << "every tap reached its button";
    EXPECT_EQ(out.find("ALREADY_SHOWING"), std::string::npos) << "each Next waits for the ad before it";

    // In the order a player meets them; each must come after the one before.
    const char* const met[] = {
        "Indicator shown: ",                          // the first goal's indicator
        "Dialog: THE OLD LAMP HAS GONE DARK.",        // chapter one's cut-scene
        "Dialog: I WILL LIGHT IT AGAIN.",             // its second line, while the first goal still runs
        "Objective completed: Reach the Lamp",
        "Objective completed: Open the Gate",         // chapter one's end
        "Enemy Guard: Patrol",                        // chapter two's guard walks its route
        "Dialog: A GUARD WALKS THE BOG PATH.",        // chapter two's cut-scene
        "Objective completed: Cross the Bridge",
        "lastCompletedObjective LightTheBeacon",      // the check-point bought for the beacon
        "Enemy Guard: Chase",                         // the guard's radar sees the hero
        "Guard/Catch caught the player",              // the catch
        "Instantiated ObjectiveFailed",
        "Click on Canvas/ObjectiveFailedMenu(Clone)/Continue",
        "Objective: Light the Beacon",                // resumed at the check-point
        "Objective completed: Light the Beacon",      // chapter two's end, after the continue
        "Dialog: TAKE THE CAR DOWN THE ROAD.",
        "Objective completed: Drive to the Finish",   // the car's finish
        "Dialog: RACE YOU OVER THE RAMP!",
        "Objective completed: Win the Race",          // the arcade race's end
        "Dialog: THE LICH WAITS PAST THE GATE.",
        "Click on Canvas/BossHUDScreen(Clone)/ObjectiveDialog",  // the lair's goal tapped away
        "Sucker Counter: 4",                          // four wisps in the vacuum
        "MagicPoof on AudioPlayer/SFX",               // a shot
        "Effect played: bossHit",                     // it strikes the Lich
        "Objective completed: Defeat the Lich",       // the boss's death
        "Effect played: Explosion  (Effects/Blast",   // the Lich's fall
        "Scenes loaded: UI\n",                        // the story's end goes home
        R"(Mini-game results {"miniGameIndex":"0")",
        "Effect played: crushed",                     // a bomb lands in the bounce game
        R"(Mini-game results {"miniGameIndex":"1")",
        "Quit requested",
    };
    std::size_t at = 0;
    for (const char* what : met) {
        const std::size_t found = out.find(what, at);
        ASSERT_NE(found, std::string::npos) << "never met, or out of order: " << what << "\n" << out;
        at = found;
    }
    // A chicken that lands puffs feathers, even the one that ends the game.
    EXPECT_NE(out.find("Effect played: henHit", out.find(R"(Mini-game results {"miniGameIndex":"0")")), std::string::npos)
        << out;
    // The continue starts at the check-point: the bridge is not crossed again.
    const std::size_t resumed = out.find("Click on Canvas/ObjectiveFailedMenu(Clone)/Continue");
    EXPECT_LT(out.find("Objective: Light the Beacon", resumed), out.find("Objective: Cross the Bridge", resumed)) << out;
    EXPECT_EQ(Occurrences(out, "Instantiated ObjectiveFailed"), 1) << "one catch in the whole run";
    // Each mini-game's best and the player's rank on its board, as its results rows showed it.
    EXPECT_TRUE(std::regex_search(out, std::regex("scenes: UI; player: Zoë ONeil; chapters completed: 4 of 4; "
                                                  "Ghost Capture best: [1-9][0-9]*, rank: [1-9][0-9]*; "
                                                  "Bounce Capture best: [1-9][0-9]*, rank: [1-9][0-9]*; signed in as ")))
        << out;

    PlayerPrefs::Open(data);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Zoë ONeil");
    for (const char* title : {"Reach the Lamp", "Open the Gate", "Cross the Bridge", "Light the Beacon",
                              "Drive to the Finish", "Win the Race", "Defeat the Lich"})
        EXPECT_EQ(PlayerPrefs::GetInt(title, 0), 1) << title;
    for (const char* chapter : {"Chapter1_IsCompleted", "Chapter2_IsCompleted", "Drive_IsCompleted",
                                "LichLair_IsCompleted"})
        EXPECT_EQ(PlayerPrefs::GetInt(chapter, 0), 1) << chapter;
    EXPECT_EQ(PlayerPrefs::GetInt("WasDied", 0), 0) << "the catch was consumed by the continue";
    EXPECT_EQ(PlayerPrefs::GetInt("Light the Beacon_checkpoint", 0), 1);
    EXPECT_NE(PlayerPrefs::GetString("GhostCaptureMaxScore", ""), "");
    EXPECT_NE(PlayerPrefs::GetString("BounceCaptureMaxScore", ""), "");
}

}  // namespace

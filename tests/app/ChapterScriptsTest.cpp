// Every chapter of the story has its own script in content/input/, named
// after the chapter's scene, that plays it from `lantern --scene <chapter>`
// to its end: each objective completes in order, the chapter is stored as
// completed, and what the chapter shows a player on the way is in the log.
#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// The chapters of the home screen's story list, by scene name.
std::set<std::string> StoryChapters() {
    const nlohmann::json doc =
        nlohmann::json::parse(std::ifstream(fs::path(LANTERN_CONTENT_DIR) / "scenes" / "UI.json"));
    std::set<std::string> chapters;
    for (const auto& object : doc["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "StoryManager")
                for (const auto& story : component["fields"]["stories"]) chapters.insert(story["sceneName"]);
    return chapters;
}

class ChapterScriptsTest : public testing_app::ScratchFolderTest {
protected:
    ChapterScriptsTest() : ScratchFolderTest("lantern-chapters") {}
    const std::filesystem::path& data = root;
};

TEST_F(ChapterScriptsTest, EachChaptersScriptPlaysItFromItsSceneToItsEnd) {
    struct Case {
        const char* chapter;
        double seconds;
        std::vector<const char*> objectives;  // in the order they complete
        std::vector<const char*> met;         // what the player meets, in order, before the last objective completes
    };
    const Case cases[] = {
        {"Chapter1",
         15,
         {"Reach the Lamp", "Open the Gate"},
         // Both lines of the opening cut-scene, before the lamp is reached.
         {"Dialog: THE OLD LAMP HAS GONE DARK.", "Dialog: I WILL LIGHT IT AGAIN.", "Objective completed: Reach the Lamp"}},
        {"Chapter2",
         14,
         {"Cross the Bridge", "Light the Beacon"},
         // The guard sees the hero on the lit path, and the lantern turns it away.
         {"Enemy Guard: Patrol", "Enemy Ghost: Patrol", "Dialog: THEN I KEEP TO THE LANTERN'S LIGHT.",
          "Objective completed: Cross the Bridge", "Enemy Guard: Chase", "Enemy Guard: Feared"}},
        {"Drive",
         24,
         {"Drive to the Finish", "Win the Race"},
         {"Dialog: THE FLAG IS AT THE END OF IT.", "Objective completed: Drive to the Finish",
          "Dialog: RACE YOU OVER THE RAMP!"}},
        {"LichLair",
         15,
         {"Defeat the Lich"},
         // The goal's dialog is tapped away, as on every chapter's HUD.
         {"Dialog: THE LICH WAITS PAST THE GATE.", "Click on Canvas/BossHUDScreen(Clone)/ObjectiveDialog: 2 handler(s)",
          "Sucker Counter: 4", "MagicPoof on AudioPlayer/SFX"}},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) covered.insert(c.chapter);
    EXPECT_EQ(covered, StoryChapters()) << "every chapter of the story has its script here";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        fs::remove_all(data);
        const testing_app::RunResult run = testing_app::Lantern(
            "--seconds " + std::to_string(c.seconds) + " --seed 1 --verbose --data " + data.string() + " --scene " +
                c.chapter + " --input " + LANTERN_CONTENT_DIR + "/input/" + c.chapter + ".json",
            60);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string& out = run.output;
        EXPECT_EQ(out.find("] Error "), std::string::npos) << out;
        EXPECT_EQ(out.find("the tap meant for"), std::string::npos) << "every tap reached its button\n" << out;
        EXPECT_EQ(out.find("ALREADY_SHOWING"), std::string::npos) << "each Next waits for the ad before it";
        EXPECT_EQ(out.find("caught the player"), std::string::npos) << "a chapter's own script is never caught";

        std::size_t at = 0;
        for (const char* what : c.met) {
            const std::size_t found = out.find(what, at);
            ASSERT_NE(found, std::string::npos) << "never met, or out of order: " << what << "\n" << out;
            at = found;
        }
        at = 0;
        for (const char* title : c.objectives) {
            const std::size_t found = out.find(std::string("Objective completed: ") + title, at);
            ASSERT_NE(found, std::string::npos) << "not completed, or out of order: " << title << "\n" << out;
            at = found;
        }
        // The last Next ends the chapter: it is stored as done and the story moves on.
        EXPECT_NE(out.find(std::string("CurrentStory ") + c.chapter, at), std::string::npos) << out;

        PlayerPrefs::Open(data);
        for (const char* title : c.objectives) EXPECT_EQ(PlayerPrefs::GetInt(title, 0), 1) << title;
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(c.chapter) + "_IsCompleted", 0), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("WasDied", 0), 0);
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }
}

}  // namespace

// `lantern --scene NAME`: the program starts in a chapter, a mini-game or a
// scene of the build list through the boot scene's loading screen, never
// passing the home scene, and refuses a name it does not know.
#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

class StartSceneRunTest : public testing_app::ScratchFolderTest {
protected:
    StartSceneRunTest() : ScratchFolderTest("lantern-start") {}

    // One run of the shipped content from a fresh data folder.
    testing_app::RunResult Start(const std::string& args, double seconds) {
        fs::remove_all(data());
        return testing_app::Lantern("--data " + data().string() + " --services off --seed 5 --seconds " +
                                        std::to_string(seconds) + " " + args,
                                    60);
    }
    // A shipped script that starts on the home screen, as it plays from the
    // chapter itself: its first `skip` steps (the home screen's) left out and
    // every time moved by `shift` seconds.
    fs::path FromTheChapter(const std::string& script, std::size_t skip, double shift) {
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(fs::path(LANTERN_CONTENT_DIR) / "input" / script));
        nlohmann::json& steps = doc["steps"];
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(skip));
        for (auto& step : steps) step["at"] = step["at"].get<double>() + shift;
        const fs::path out = root / script;
        std::ofstream(out) << doc.dump();
        return out;
    }
    fs::path data() const { return root / "data"; }
};

TEST_F(StartSceneRunTest, EachKindOfNameLoadsItsScenesThroughTheLoadingScreenAndNeverTheHome) {
    struct Case {
        const char* name;
        const char* loaded;  // the scenes loaded once the start is in
    } cases[] = {
        {"Chapter1", "Scenes loaded: Chapter1Env, Chapter1\n"},  // a chapter: its environment, then itself
        {"Chapter2", "Scenes loaded: Chapter2Env, Chapter2\n"},
        {"GhostCapture", "Scenes loaded: GhostCapture\n"},  // a mini-game
        {"LichLair", "Scenes loaded: LichLair\n"},          // a scene of the build list only
        {"Boot", "Scenes loaded: UI\n"},                    // the first scene: the game boots as always
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_app::RunResult run = Start(std::string("--scene ") + c.name, 4);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string& out = run.output;
        const std::size_t loaded = out.find(c.loaded);
        ASSERT_NE(loaded, std::string::npos) << out;
        EXPECT_LT(out.find("Loading screen shown"), loaded) << out;
        EXPECT_NE(out.find("Loading screen hidden", loaded), std::string::npos) << out;
        if (std::string(c.name) != "Boot") {
            EXPECT_EQ(out.find("Scenes loaded: UI"), std::string::npos) << out;
        }
        EXPECT_EQ(out.find("] Error "), std::string::npos) << out;
    }
}

TEST_F(StartSceneRunTest, ChapterOnesWalkPlaysFromTheChapterAndStoresItsObjectives) {
    // From home the chapter is in at 5.6 s; from --scene at 1.6 s.
    const fs::path walk = FromTheChapter("Chapter1Walk.json", 1, -4.0);
    const testing_app::RunResult run = Start("--scene Chapter1 --input " + walk.string(), 14);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("] Error "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("the tap meant for"), std::string::npos) << run.output;
    const std::size_t first = run.output.find("Objective completed: Reach the Lamp");
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Objective completed: Open the Gate", first), std::string::npos) << run.output;

    PlayerPrefs::Open(data());
    EXPECT_EQ(PlayerPrefs::GetInt("Reach the Lamp", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Open the Gate", 0), 1);
    PlayerPrefs::Close();
}

TEST_F(StartSceneRunTest, AnUnknownNameExitsWithStatusTwoListingTheNamesThereAre) {
    const testing_app::RunResult run = Start("--scene Chapter9", 1);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("lantern: --scene: no chapter, mini-game or scene is named \"Chapter9\"; chapters: "
                              "Chapter1, "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("; mini-games: GhostCapture, "), std::string::npos) << run.output;
    // Every scene of the build list, in its order.
    std::string scenes;
    const nlohmann::json buildList = nlohmann::json::parse(std::ifstream(fs::path(LANTERN_CONTENT_DIR) / "build.json"));
    for (const auto& name : buildList["scenes"])
        scenes += (scenes.empty() ? "; scenes: " : ", ") + name.get<std::string>();
    EXPECT_NE(run.output.find(scenes + "\n"), std::string::npos) << scenes << "\n" << run.output;
    EXPECT_EQ(run.output.find("Scenes loaded"), std::string::npos) << "nothing is played\n" << run.output;
}

TEST_F(StartSceneRunTest, BadStoryRecordsOrComponentsAreBadContentNotACrash) {
    struct Case {
        const char* name;
        const char* component;  // the home scene's one component
        const char* says;
    } cases[] = {
        {"a chapter list that is no list", R"({"type": "StoryManager", "fields": {"stories": 5}})",
         "Home.json: StoryManager \"stories\": "},
        {"a chapter without its scene's name", R"({"type": "StoryManager", "fields": {"stories": [{"sceneName": 1}]}})",
         "Home.json: StoryManager \"stories\": "},
        {"a type that is no text", R"({"type": 7})", "Home.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path content = root / "content";
        fs::remove_all(content);
        fs::create_directories(content / "scenes");
        std::ofstream(content / "build.json") << R"({"scenes": ["Boot", "Home"]})";
        std::ofstream(content / "scenes" / "Boot.json") << R"({"objects": []})";
        std::ofstream(content / "scenes" / "Home.json")
            << std::string(R"({"objects": [{"id": "story", "name": "Story", "components": [)") + c.component + "]}]}";
        const testing_app::RunResult run = Start("--content " + content.string() + " --scene Home", 1);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("lantern: bad content: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace

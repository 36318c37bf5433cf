// The enemy test scene played by the program: a scripted walk into a
// patroller's radar ends in a catch, and a seed replays the same run.
#include <gtest/gtest.h>

#include "app/RunLantern.h"
#include "support/TestScenes.h"

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class EnemyChaseRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("lantern-enemies-" + std::to_string(::getpid()));
        fs::remove_all(root);
        testing_support::CopyContentWithTestScenes(root / "content");
        // The test scene is the only scene of this copy, so the run starts in it.
        std::ofstream(root / "content" / "build.json") << R"({"scenes": ["EnemyPatrol"]})";
    }
    void TearDown() override { fs::remove_all(root); }

    // One run with a fresh data folder; the output, or "" when the run failed.
    std::string Run(const char* seed) {
        fs::remove_all(root / "data");
        fs::create_directories(root / "data");
        const std::string args = "--content " +
                                (root / "content").string() + " --data " + (root / "data").string() +
                                " --services off --seconds 8 --seed " + seed + " --input " +
                                (root / "content" / "input" / "EnemyChase.json").string();
        const testing_app::RunResult run = testing_app::Lantern(args, 60);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    fs::path root;
};

TEST_F(EnemyChaseRunTest, AWalkIntoThePatrollersRadarEndsInACatchAndTheSeedReplaysTheRun) {
    const std::string first = Run("7");
    const std::size_t caught = first.find("Guard/Catch caught the player");
    ASSERT_NE(caught, std::string::npos) << first;
    // Up to the catch the play is clean; what follows is the end-of-play handler's, in a scene without screens.
    EXPECT_EQ(first.substr(0, caught).find(" Error "), std::string::npos) << first;
    EXPECT_EQ(Run("7"), first);
}

}  // namespace

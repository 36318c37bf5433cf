// A run recorded with --record replays with --input to the same log: the
// recording keeps every step the input applied and every frame's time step.

#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RecordReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("lantern-record-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // One run from a fresh data folder (the same path each time, so the log names it alike).
    testing_app::RunResult Run(const std::string& args) {
        fs::remove_all(root / "data");
        return testing_app::Lantern("--content " + content + " --data " + (root / "data").string() +
                                        " --services off --seed 11 " + args,
                                    120);
    }

    const std::string content = LANTERN_CONTENT_DIR;
    fs::path root;
};

TEST_F(RecordReplayTest, ARecordedRunReplaysHeadlessToTheSameLogOnItsOwnFrames) {
    const fs::path recording = root / "run.json";
    // Frames of 20 ms: a replay on the default 1/60 s would log other times.
    const auto recorded = Run("--dt 0.02 --seconds 30 --input " + content +
                              "/input/HomeNameAndExit.json --record " + recording.string());
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    ASSERT_TRUE(fs::exists(recording));
    EXPECT_FALSE(fs::exists(recording.string() + ".part"));

    const auto replayed = Run("--input " + recording.string());
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(testing_app::WithoutWallClock(replayed.output), testing_app::WithoutWallClock(recorded.output));
    EXPECT_NE(replayed.output.find("Input: type \"Zo\u00EB  B_7!\""), std::string::npos) << replayed.output;

    // Its --seconds, when given, still ends it early.
    const auto cut = Run("--seconds 2 --input " + recording.string());
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.output.find("Input: type"), std::string::npos) << cut.output;
}

TEST_F(RecordReplayTest, RecordingRefusesTheWallClockAndSaysWhenItCannotWrite) {
    const auto realtime = Run("--realtime --seconds 0 --record " + (root / "x.json").string());
    EXPECT_EQ(realtime.status, 2);
    EXPECT_NE(realtime.output.find("--record needs stepped frames"), std::string::npos) << realtime.output;

    const auto unwritable = Run("--seconds 0.1 --record " + (root / "no-such-folder" / "x.json").string());
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.output.find("lantern: --record: cannot write"), std::string::npos) << unwritable.output;
}

}  // namespace

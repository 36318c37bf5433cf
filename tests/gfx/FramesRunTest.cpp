// `lantern --frames`: pictures of a real run, what it refuses, and that
// drawing leaves the play exactly as it was.
#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include <unistd.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A PNG file's width and height from its header chunk; 0 x 0 for a file that is not one.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || std::string(reinterpret_cast<char*>(header + 1), 3) != "PNG") return {0, 0};
    return {(header[18] << 8) | header[19], (header[22] << 8) | header[23]};
}

class FramesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("lantern-frames-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    // The full play-through script for `seconds`, from a fresh data folder each time.
    testing_app::RunResult Play(double seconds, const std::string& extra) {
        fs::remove_all(scratch / "data");
        return testing_app::Lantern("--seconds " + std::to_string(seconds) + " --seed 7 --services off --data " +
                                        (scratch / "data").string() + " --input " + LANTERN_CONTENT_DIR +
                                        "/input/FullPlayThrough.json " + extra,
                                    240);
    }
    fs::path scratch;
};

TEST_F(FramesRunTest, EveryNthFrameIsWrittenAsAPngOfTheGivenSize) {
    const auto run = Play(1.0, "--frames " + (scratch / "out").string() + " --frame-every 20 --size 90x160");
    ASSERT_EQ(run.status, 0) << run.output;
    // 60 frames: 20, 40 and 60.
    for (const char* name : {"frame_000020.png", "frame_000040.png", "frame_000060.png"})
        EXPECT_EQ(PngSize(scratch / "out" / name), std::pair(90, 160)) << name;
    EXPECT_FALSE(fs::exists(scratch / "out" / "frame_000010.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch / "out"), fs::directory_iterator()), 3);

    // Without --size and --frame-every: every frame, at half the reference screen.
    const auto plain = Play(0.04, "--frames " + (scratch / "plain").string());
    ASSERT_EQ(plain.status, 0) << plain.output;
    for (const char* name : {"frame_000001.png", "frame_000002.png"})
        EXPECT_EQ(PngSize(scratch / "plain" / name), std::pair(540, 960)) << name;
}

TEST_F(FramesRunTest, BadFrameOptionsExitWithStatusTwoNamingTheOption) {
    std::ofstream(scratch / "plain-file") << "not a folder";
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--size 540", "--size must be WIDTHxHEIGHT"},
        {"--size 540x", "--size must be WIDTHxHEIGHT"},
        {"--size 15x960", "--size must be WIDTHxHEIGHT"},
        {"--size 540x8193", "--size must be WIDTHxHEIGHT"},
        {"--size -5x20", "--size must be WIDTHxHEIGHT"},
        {"--size 1.5x20", "--size must be WIDTHxHEIGHT"},
        {"--frame-every 0", "--frame-every must be a whole number"},
        {"--frame-every two", "--frame-every must be a whole number"},
        {"", ""},  // the unwritable folder, below
    };
    const std::string out = " --frames " + (scratch / "out").string();
    for (Case& c : cases) c.args += out;
    cases[std::size(cases) - 1] = {"--frames " + (scratch / "plain-file" / "sub").string(),
                                   "--frames: cannot write into the folder"};
    for (const Case& c : cases) {
        const auto run =
            testing_app::Lantern("--seconds 0 --services off --data " + (scratch / "data").string() + " " + c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
}

TEST_F(FramesRunTest, WithoutAContextFramesExitWithStatusTwoSayingWhyAndPlainPlayGoesOn) {
    // No GL driver to be found: the vendor list points at nothing.
    ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", (scratch / "none.json").string().c_str(), 1);
    const std::string common = "--seconds 0.5 --services off --data " + (scratch / "data").string();
    const auto frames = testing_app::Lantern(common + " --frames " + (scratch / "out").string());
    const auto plain = testing_app::Lantern(common);
    ::unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    EXPECT_EQ(frames.status, 2) << frames.output;
    EXPECT_NE(frames.output.find("--frames: no OpenGL ES 3 context can be made here"), std::string::npos)
        << frames.output;
    EXPECT_EQ(plain.status, 0) << plain.output;
}

TEST_F(FramesRunTest, TheSameSeedGivesTheSameLogWithAndWithoutDrawing) {
    // The whole play-through: every chapter, both mini-games, back home.
    const auto headless = Play(160.0, "");
    const auto drawn = Play(160.0, "--frames " + (scratch / "out").string() + " --frame-every 7 --size 108x192");
    ASSERT_EQ(headless.status, 0) << headless.output;
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    // Whatever the script meets on the way, the drawn run must have drawn the places it plays.
    for (const char* place : {"Scenes loaded: Chapter1Env, Chapter1", "Scenes loaded: Chapter2Env, Chapter2"})
        EXPECT_NE(headless.output.find(place), std::string::npos) << place;
    EXPECT_EQ(testing_app::WithoutWallClock(headless.output), testing_app::WithoutWallClock(drawn.output));
    EXPECT_GT(std::distance(fs::directory_iterator(scratch / "out"), fs::directory_iterator()), 100);
}

}  // namespace

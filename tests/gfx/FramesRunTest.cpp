// `lantern --frames`: pictures of a real run, what it refuses, and that
// drawing leaves the play exactly as it was.
#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include <stb_image.h>
#include <unistd.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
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

// What a frame shows, read back from its file: how many colours (to 4 bits
// a channel) and whether some pixel passes `wanted`.
struct FrameLook {
    bool read = false;
    std::size_t colours = 0;
    bool hasWanted = false;
};
FrameLook LookAt(const fs::path& file, const std::function<bool(int, int, int)>& wanted) {
    FrameLook look;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    if (!px) return look;
    look.read = true;
    std::set<int> colours;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + i * 3;
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        look.hasWanted = look.hasWanted || wanted(p[0], p[1], p[2]);
    }
    stbi_image_free(px);
    look.colours = colours.size();
    return look;
}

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

// Played from its script, every frame of a place shows the place (never an
// empty sky while the camera moves between parts of it), and what the
// player must watch shows in some frame: the bounce game's flying chickens
// and its bomb.
TEST_F(FramesRunTest, EveryFrameOfAPlayedPlaceShowsItAndItsThingsAreSeen) {
    struct Case {
        const char* name;
        std::string args;
        double seconds;
        int firstFrame, lastFrame;  // the stretch checked, every 6th frame
        std::vector<std::pair<const char*, std::function<bool(int, int, int)>>> seen;
    };
    const auto near = [](int r, int g, int b, int tolerance) {
        return [=](int pr, int pg, int pb) {
            return std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance;
        };
    };
    const std::string input = std::string(" --input ") + LANTERN_CONTENT_DIR + "/input/";
    const Case cases[] = {
        // Both stretches and the camera's move from the first to the second.
        {"Drive", " --scene Drive" + input + "Drive.json", 14.0, 150, 840, {}},
        {"BounceCapture",
         input + "BounceCaptureRestartHome.json",
         34.0,
         420,
         2040,
         {{"a chicken", near(250, 245, 225, 40)}, {"the bomb", near(20, 20, 24, 14)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = scratch / c.name;
        fs::remove_all(scratch / "data");
        const auto run = testing_app::Lantern("--seconds " + std::to_string(c.seconds) +
                                                  " --seed 7 --services off --data " + (scratch / "data").string() +
                                                  c.args + " --frames " + out.string() + " --frame-every 6 --size 108x192",
                                              240);
        ASSERT_EQ(run.status, 0) << run.output;
        std::vector<bool> seen(c.seen.size(), false);
        for (int frame = c.firstFrame; frame <= c.lastFrame; frame += 6) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%06d.png", frame);
            const FrameLook look = LookAt(out / name, [&](int r, int g, int b) {
                bool any = false;
                for (std::size_t i = 0; i < c.seen.size(); ++i)
                    if (c.seen[i].second(r, g, b)) seen[i] = any = true;
                return any;
            });
            ASSERT_TRUE(look.read) << name;
            EXPECT_GE(look.colours, 3u) << name;  // sky alone, or ground alone, is one or two
        }
        for (std::size_t i = 0; i < c.seen.size(); ++i) EXPECT_TRUE(seen[i]) << c.seen[i].first;
    }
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

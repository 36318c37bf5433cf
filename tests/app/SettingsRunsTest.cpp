// The settings screens' input scripts, each played headless by the program
// against the embedded services, and what they leave in the player's store.
#include "engine/prefs/PlayerPrefs.h"
#include "game/menus/SliderColorPicker.h"

#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test plays input scripts through the program as a child process, then checks two things:
// the log it printed and the preferences it left on disk. Play fills the exit status that the test
// checks first, and OpenStore then reads the same folder the finished run wrote to. The folder is
// emptied between tests but not between two Play calls, so a second run in one test starts from
// what the first one stored.
class SettingsRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("lantern-settings-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override {
        // Some tests end with the store still open, so it is closed before its folder is deleted.
        engine::PlayerPrefs::Close();
        fs::remove_all(data);
    }
    // Plays a shipped script; the output, and the exit status in `status`.
    std::string Play(const std::string& script, double seconds, const std::string& more = "") {
        const std::string args = "--data " + data.string() +
                                " --seed 5 --seconds " + std::to_string(seconds) + " --input " +
                                LANTERN_CONTENT_DIR + "/input/" + script + " " + more;
        // A run stopped by this 120-second watchdog reads as status 124, so the checks on the
        // status fail instead of the suite hanging.
        testing_app::RunResult run = testing_app::Lantern(args, 120);
        status = run.status;
        return run.output;
    }
    // The store the run left, read as the next run would.
    void OpenStore() { engine::PlayerPrefs::Open(data); }
    static bool Has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }
    // A missing line gives npos, the largest size_t. In EXPECT_LT(At(a), At(b)) a missing first
    // line therefore fails but a missing second one passes, which is why the tests also check the
    // same texts with Has.
    static std::size_t At(const std::string& out, const std::string& line) { return out.find(line); }

    fs::path data;
    int status = -1;
};

TEST_F(SettingsRunsTest, OptionsStoreTheVolumesTierAndNameAndApplyTheTier) {
    const std::string out = Play("OptionsVolumes.json", 11);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "systemMemory 4096 graphicsMemory 2048 processorCount 8 processorSpeed 2400")) << out;
    EXPECT_TRUE(Has(out, "Screen: Options")) << out;
    EXPECT_TRUE(Has(out, "Quality: High (level 2), 60 frames per second")) << out;
    EXPECT_LT(At(out, "Screen: Options"), At(out, "Quality: High")) << out;
    EXPECT_LT(At(out, "Quality: High"), out.rfind("Screen: Home")) << "back home at the end\n" << out;
    EXPECT_FALSE(Has(out, "Error")) << out;
    OpenStore();
    // The fallbacks here, -1 and -9, lie outside the expected values, so a key that was never
    // stored fails the check.
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("MusicVolume", -1), 0.75f, 0.01f);
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("SoundVolume", -1), 0.5f, 0.01f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GraphicSettings", -9), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerName", ""), "Nia");
    // The next Play starts another process on this same folder, so the test lets go of the store
    // first.
    engine::PlayerPrefs::Close();
    EXPECT_TRUE(Has(out, "(Nia#")) << "the new name reached the services\n" << out;

    // The next run starts on the stored tier without choosing again.
    const std::string again = Play("OptionsVolumes.json", 2, "--device low");
    // A first choice on the low device would be level 0 at 30 frames per second, so High here can
    // come only from the store.
    ASSERT_EQ(status, 0) << again;
    EXPECT_FALSE(Has(again, "systemMemory")) << again;
    EXPECT_TRUE(Has(again, "Quality: High (level 2), 60 frames per second")) << again;
}

TEST_F(SettingsRunsTest, PauseOptionsBackResumeThenExitHome) {
    const std::string out = Play("PauseOptions.json", 22, "--device low");
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "Quality: Low (level 0), 30 frames per second")) << "the low device's first choice\n" << out;
    // The loop checks presence, not order.
    for (const char* line : {"Scenes loaded: Chapter1", "Screen: Pause", "Time scale 0", "Screen: Options",
                             "Quality: High (level 2), 60 frames per second", "Time scale 1"})
        EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
    EXPECT_FALSE(Has(out, "Error")) << out;
    EXPECT_LT(At(out, "Screen: Options"), At(out, "Quality: High")) << out;
    const std::size_t last = out.rfind("Scenes loaded: ");
    ASSERT_NE(last, std::string::npos);
    // The 18 characters include the line's end, so a longer scene list that merely starts with UI
    // does not match. The assertion above keeps compare from throwing on an npos position.
    EXPECT_EQ(out.compare(last, 18, "Scenes loaded: UI\n"), 0) << "exit took the player home\n" << out;
    OpenStore();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GraphicSettings", -9), 2);
}

TEST_F(SettingsRunsTest, AColourPickedAndAppliedThroughACompletedRewardedAdIsStored) {
    const std::string out = Play("ColourReward.json", 26);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "Screen: PlayerCustomization")) << out;
    EXPECT_FALSE(Has(out, "Error")) << out;
    OpenStore();
    // The colour is stored as JSON and read back with the picker's own parser; a slider value from
    // 0.73 to 0.77 passes.
    const auto stored = SliderColorPicker::Data::FromJson(engine::PlayerPrefs::GetString("PlayerBodyColorValue", ""));
    EXPECT_NEAR(stored.sliderValue, 0.75f, 0.02f);
}

}  // namespace

namespace {

// Under the wall clock the frames follow the tier's target frame rate (30 a
// second on a low device), and an explicit --dt over it. Bounds from above
// only: a busy machine plays fewer frames, never more.
TEST_F(SettingsRunsTest, RealtimeFramesFollowTheTargetFrameRateUnlessDtIsGiven) {
    const std::string boot = "--data " + data.string() + " --seconds 1 --realtime";
    // Takes the number before " frames; scenes": in "x 30 frames; scenes" it is the text between
    // the two spaces, 30. A log without that text gives -1, which the lower bound of 1 rejects.
    auto frames = [](const std::string& args) {
        const std::string out = testing_app::Lantern(args, 120).output;
        const std::size_t at = out.find(" frames; scenes");
        const std::size_t from = out.rfind(' ', at - 1);
        return at == std::string::npos ? -1 : std::stoi(out.substr(from + 1, at - from - 1));
    };
    const int low = frames(boot + " --device low");
    EXPECT_GE(low, 1);
    // One second at 30 frames a second is 30, with two frames to spare.
    EXPECT_LE(low, 32);
    const int given = frames(boot + " --device high --dt 0.25");
    EXPECT_GE(given, 1);
    // Steps of 0.25 s make 4 frames in a second, plus one to spare, far below the 60 of the high
    // tier.
    EXPECT_LE(given, 5);
}

}  // namespace

namespace {

TEST_F(SettingsRunsTest, ADeviceThatCannotBeReadStopsTheRunNamingTheOption) {
    // In turn: an unknown name, one number too few, a processor count of zero, and one number too
    // many.
    for (const char* bad : {"tiny", "4096,2048,8", "4096,2048,0,2400", "4096,2048,8,2400,1"}) {
        SCOPED_TRACE(bad);
        const std::string out = Play("OptionsVolumes.json", 1, std::string("--device ") + bad);
        EXPECT_EQ(status, 2) << out;
        EXPECT_TRUE(Has(out, "lantern: --device:")) << out;
        EXPECT_FALSE(Has(out, "Run finished")) << out;
    }
}

}  // namespace

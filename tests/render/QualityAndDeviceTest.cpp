/*
 * Checks the device profile and the quality levels, both read through static calls but started
 * afresh with each new world. Profiles come from a name or from four numbers, and levels are built
 * in until QualitySettings::Open reads them from a project file. Switching a level copies its
 * settings into Current, with the costly ones left out on request. A file that fails to load must
 * leave the levels already in force untouched.
 */
#include "support/WorldFixture.h"

#include "engine/core/ContentError.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SystemInfo.h"

using engine::DeviceProfile;
using engine::QualitySettings;
using engine::SystemInfo;

namespace {

class QualityAndDeviceTest : public testing_support::WorldTest {};

TEST_F(QualityAndDeviceTest, EachWorldStartsOnTheFixedMidDeviceAndTheFirstBuiltInLevel) {
    EXPECT_EQ(SystemInfo::Profile(), DeviceProfile::Mid());
    EXPECT_EQ(SystemInfo::SystemMemorySize(), 4096);
    EXPECT_EQ(SystemInfo::GraphicsMemorySize(), 2048);
    EXPECT_EQ(SystemInfo::ProcessorCount(), 8);
    EXPECT_EQ(SystemInfo::ProcessorFrequency(), 2400);
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

    // Both values are moved away from their defaults first, so that the checks after the new world
    // prove a reset.
    SystemInfo::SetDeviceProfile(DeviceProfile::High());
    QualitySettings::SetQualityLevel(2);
    world = std::make_unique<engine::World>();
    EXPECT_EQ(SystemInfo::Profile(), DeviceProfile::Mid()) << "a new world, a new device";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(QualityAndDeviceTest, DeviceProfilesParseFromTheirNamesOrFourNumbers) {
    struct Case {
        const char* text;
        DeviceProfile profile;
    } good[] = {
        {"low", DeviceProfile::Low()},
        {"mid", DeviceProfile::Mid()},
        {"high", DeviceProfile::High()},
        {"6144,3072,9,2000", {6144, 3072, 9, 2000}},
        {"1,1,1,1", {1, 1, 1, 1}},
        {"1048576,1048576,1024,100000", {1048576, 1048576, 1024, 100000}},
    };
    for (const Case& c : good) {
        auto parsed = DeviceProfile::Parse(c.text);
        // Stops the test here on failure, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.profile) << c.text;
    }
    // Names must match in case, and there must be exactly four whole numbers. Empty fields,
    // spaces, exponents, zero, negative numbers and values too large are refused, not repaired.
    for (const char* bad : {"", "LOW", "medium", "6144,3072,9", "6144,3072,9,2000,1", "6144,,9,2000", "0,3072,9,2000",
                            "6144,3072,0,2000", "-1,3072,9,2000", "6144,3072,9,100001", "6144, 3072,9,2000",
                            "6144,3072,9,2e3", "99999999999,1,1,1", "a,b,c,d"}) {
        // Declared inside the loop, so a message left by an earlier text cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(DeviceProfile::Parse(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(QualityAndDeviceTest, ALevelSwitchLeavesTheCostlySettingsUnlessAskedAndClampsAnUnknownIndex) {
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::Current(), QualitySettings::Levels()[2]);
    // Going from 2 to 0 this way gives a mix: the index and the light count come from level 0,
    // while the anti-aliasing stays that of level 2.
    QualitySettings::SetQualityLevel(0, /*applyExpensiveChanges=*/false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::Current().pixelLightCount, QualitySettings::Levels()[0].pixelLightCount);
    EXPECT_EQ(QualitySettings::Current().antiAliasing, QualitySettings::Levels()[2].antiAliasing)
        << "anti-aliasing waits for a costly switch";
    // The index is already 0, but the call must still do its work; skipping it as "no change"
    // would leave the anti-aliasing of level 2 in place.
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::Current(), QualitySettings::Levels()[0]);

    // The three built-in levels have indices 0 to 2, so 7 lands on 2 and -1 on 0. The log is
    // cleared each round so that the warning counted belongs to that round.
    for (auto [asked, got] : {std::pair{7, 2}, std::pair{-1, 0}}) {
        log.Clear();
        QualitySettings::SetQualityLevel(asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), got);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Quality level " + std::to_string(asked) + " does not exist"), 1);
    }
}

TEST_F(QualityAndDeviceTest, TheProjectFileGivesTheLevelsAndABadOneNamesTheFileAndLevel) {
    WriteContent({{"quality.json", R"({"defaultLevel": 1, "levels": [
        {"name": "Low", "antiAliasing": 0, "shadows": "Disable"},
        {"name": "Mid", "antiAliasing": 2, "pixelLightCount": 2, "shadowDistance": 30, "textureLimit": 0, "lodBias": 0.7},
        {"name": "High", "antiAliasing": 8, "shadows": "All"}]})"}});
    QualitySettings::Open(contentDir);
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Mid", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::Current().pixelLightCount, 2);
    EXPECT_FLOAT_EQ(QualitySettings::Current().shadowDistanceMetres, 30.0f);
    EXPECT_EQ(QualitySettings::Levels()[2].shadows, engine::ShadowQuality::All);

    struct Case {
        const char* what;
        const char* text;
        const char* message;
    } bad[] = {
        {"not JSON", "{", "quality.json"},
        {"no levels", R"({"levels": []})", "\"levels\" must be an array of 1 to 16"},
        {"no name", R"({"levels": [{"antiAliasing": 0}]})", "level 0: \"name\" must be a text"},
        {"odd samples", R"({"levels": [{"name": "A"}, {"name": "B", "antiAliasing": 3}]})",
         "level 1 (\"B\"): \"antiAliasing\": must be 0, 2, 4 or 8"},
        {"unknown shadows", R"({"levels": [{"name": "A", "shadows": "Soft"}]})", "level 0 (\"A\"): \"shadows\""},
        {"unknown member", R"({"levels": [{"name": "A", "bloom": 1}]})", "unknown member \"bloom\""},
        {"a level too many", R"({"defaultLevel": 1, "levels": [{"name": "A"}]})", "\"defaultLevel\""},
        {"a float for lights", R"({"levels": [{"name": "A", "pixelLightCount": 1.5}]})", "\"pixelLightCount\""},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        WriteContent({{"quality.json", c.text}});
        try {
            QualitySettings::Open(contentDir);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("quality.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The names are still those of the good file loaded above, so a file has to be read in
        // full and accepted before it replaces anything.
        EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Mid", "High"})) << "nothing changed";
    }
}

}  // namespace

/*
 * Checks how a quality tier is chosen, stored and applied. The fixture adds the component, runs a
 * frame so that it starts, and reads the result back from the global engine settings and the
 * component's own label. Stored preferences, the device profile and the log outlive a single case,
 * so the loops reset whichever of them the case depends on before creating the component.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SystemInfo.h"
#include "engine/services/Application.h"
#include "game/flow/AdjustQualitySettings.h"
#include "game/flow/GameConstants.h"
#include "game/flow/PlatformChecker.h"
#include "game/flow/lOW_END.h"

using engine::Application;
using engine::DeviceProfile;
using engine::LogLevel;
using engine::QualitySettings;

namespace {

class QualityTiersTest : public testing_support::GameTest {
protected:
    AdjustQualitySettings* Make() {
        auto* c = world->CreateGameObject("Quality")->AddComponent<AdjustQualitySettings>();
        Frames(1);  // it chooses when it starts
        return c;
    }
    // Gathers the three visible effects of a tier so that one comparison covers them, and a tier
    // applied halfway fails.
    struct Applied {
        int level, framesPerSecond;
        std::string name;
        bool operator==(const Applied&) const = default;
    };
    // Level and frame rate are global, but the name is read from the component, so this must not
    // be called once the component is destroyed.
    Applied Now(const AdjustQualitySettings& c) {
        return {QualitySettings::GetQualityLevel(), Application::TargetFrameRate(), c.currentSettings};
    }
    int Raises() const { return raises_; }
    void CountRaises() {
        GameConstants::OnGraphicSettingUpdate().Subscribe(&raises_, [this] { ++raises_; });
    }

private:
    int raises_ = 0;
};

// The start of the line logged when a tier is chosen from the device. Counting it tells a fresh
// choice (1) from a stored tier being reused (0).
const char* kChoiceLine = "systemMemory ";

TEST_F(QualityTiersTest, TheFirstRunChoosesTheTierFromTheDeviceStoresAndAppliesIt) {
    // Profiles list system memory, graphics memory, processor count and processor speed. The rows
    // sit near the borders: 6144/3072 gives tier 1 with 8 processors but tier 2 with 9. One weak
    // value is enough for tier 0, as 16384 of system memory with 1024 of graphics memory shows. A
    // speed of 1 still reaches tier 2.
    struct Case {
        DeviceProfile device;
        int tier;
        Applied applied;
        const char* line;
    } cases[] = {
        {{3072, 4096, 8, 2000}, 0, {0, 30, "LOW"}, "systemMemory 3072 graphicsMemory 4096 processorCount 8 processorSpeed 2000"},
        {{4096, 4096, 10, 2400}, 1, {1, 60, "MID"}, "systemMemory 4096 graphicsMemory 4096 processorCount 10 processorSpeed 2400"},
        {{6144, 3072, 8, 2400}, 1, {1, 60, "MID"}, nullptr},
        {{6144, 3072, 9, 2400}, 2, {2, 60, "HIGH"}, nullptr},
        {{16384, 1024, 16, 3000}, 0, {0, 30, "LOW"}, nullptr},
        {{16384, 8192, 4, 3000}, 0, {0, 30, "LOW"}, nullptr},
        {{4097, 2049, 9, 1}, 2, {2, 60, "HIGH"}, nullptr},
        {DeviceProfile::Mid(), 1, {1, 60, "MID"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tier);
        // Without this, the second case would find the tier stored by the first and make no choice
        // of its own.
        engine::PlayerPrefs::DeleteAll();
        world = std::make_unique<engine::World>();
        log.Clear();
        // Has to come before Make, which runs the frame in which the component reads the device.
        engine::SystemInfo::SetDeviceProfile(c.device);
        AdjustQualitySettings* quality = Make();
        EXPECT_EQ(GameConstants::GraphicSettings(), c.tier);
        EXPECT_EQ(Now(*quality), c.applied);
        EXPECT_EQ(log.Count(LogLevel::Debug, kChoiceLine), 1);
        if (c.line) {
            EXPECT_TRUE(log.Contains(LogLevel::Debug, c.line));
        }
    }
}

TEST_F(QualityTiersTest, ALaterRunAppliesTheStoredTierQuietlyAndABadOneAsLowWithAWarning) {
    // The bad values lie on both sides of the range 0 to 2. They leave out -1, which is what the
    // getter returns while nothing is stored.
    struct Case {
        int stored;
        Applied applied;
        bool warned;
    } cases[] = {
        {2, {2, 60, "HIGH"}, false}, {1, {1, 60, "MID"}, false}, {0, {0, 30, "LOW"}, false},
        {3, {0, 30, "LOW"}, true},   {-2, {0, 30, "LOW"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        world = std::make_unique<engine::World>();
        QualitySettings::SetQualityLevel(1);  // whatever the engine was on
        engine::PlayerPrefs::SetInt("GraphicSettings", c.stored);
        log.Clear();
        CountRaises();
        // The baseline is taken after the stored value is written, so the comparison covers just
        // the component's start. Comparing before with after also keeps the running total of
        // earlier cases out of it.
        const int raisedBefore = Raises();
        AdjustQualitySettings* quality = Make();
        EXPECT_EQ(Now(*quality), c.applied);
        EXPECT_EQ(GameConstants::GraphicSettings(), c.stored) << "nothing stored";
        EXPECT_EQ(Raises(), raisedBefore) << "nothing raised";
        EXPECT_EQ(log.Count(LogLevel::Debug, kChoiceLine), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning, "The stored graphics tier"), c.warned ? 1 : 0);
    }
}

TEST_F(QualityTiersTest, SettingTheTierAppliesItAtOnceUntilTheComponentIsDestroyed) {
    engine::PlayerPrefs::SetInt("GraphicSettings", 0);
    AdjustQualitySettings* quality = Make();
    GameConstants::SetGraphicSettings(2);
    EXPECT_EQ(Now(*quality), (Applied{2, 60, "HIGH"})) << "inside the setter";
    GameConstants::SetGraphicSettings(1);
    EXPECT_EQ(Now(*quality), (Applied{1, 60, "MID"}));
    // An out-of-range tier is applied as low but stored as given, so the getter still returns 9
    // further down.
    GameConstants::SetGraphicSettings(9);
    EXPECT_EQ(Now(*quality), (Applied{0, 30, "LOW"}));

    // The tier calls apply without storing.
    quality->HighTire();
    EXPECT_EQ(Now(*quality), (Applied{2, 60, "HIGH"}));
    EXPECT_EQ(GameConstants::GraphicSettings(), 9);

    // The level stands at 2 from the direct call. A component still listening would turn the 0 set
    // below into level 0 at 30 frames, so an unchanged 2 and 60 show that it let go.
    engine::Object::Destroy(quality->gameObject());
    Frames(1);
    GameConstants::SetGraphicSettings(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "no longer listening";
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_F(QualityTiersTest, TheMemoryOnlyChooserSetsTheLevelAloneAndThePlatformIsAndroid) {
    // Up to 2048 gives level 0, 2049 to 4095 gives level 1, and 4096 upwards gives level 2.
    struct Case {
        int memory;
        int level;
    } cases[] = {{2048, 0}, {1024, 0}, {2049, 1}, {3000, 1}, {4095, 1}, {4096, 2}, {8192, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory);
        QualitySettings::SetQualityLevel(1);
        // 45 is neither the 30 nor the 60 that the tiers use, so a chooser that touched the frame
        // rate would be noticed.
        Application::SetTargetFrameRate(45);
        engine::SystemInfo::SetDeviceProfile({c.memory, 2048, 8, 2400});
        world->CreateGameObject("LowEnd")->AddComponent<lOW_END>();
        Frames(1);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(Application::TargetFrameRate(), 45);
        EXPECT_EQ(GameConstants::GraphicSettings(), -1);
    }
    EXPECT_EQ(PlatformChecker::PlatForm(), PlatformChecker::PlatFormType::Android);
    EXPECT_EQ(engine::EnumName(PlatformChecker::PlatFormType::Linux), "Linux");
}

}  // namespace

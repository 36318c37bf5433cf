/*
 * Checks that the screen's size and sleep timeout belong to the current world: a new world starts
 * from the defaults, and with no world the defaults are read and a new resolution is ignored.
 */
#include "support/WorldFixture.h"

#include "engine/render/Screen.h"

using engine::Screen;

namespace {

class ScreenTest : public testing_support::WorldTest {};

struct Settings {
    int width, height, sleep;
    bool operator==(const Settings&) const = default;
};
Settings Now() {
    return {Screen::Width(), Screen::Height(), Screen::SleepTimeout()};
}
constexpr Settings kDefaults{1080, 1920, Screen::SystemSetting};

TEST_F(ScreenTest, EachWorldStartsFromTheDeviceDefaults) {
    EXPECT_EQ(Now(), kDefaults);
    Screen::SetResolution(800, 600);
    Screen::SetSleepTimeout(Screen::NeverSleep);
    EXPECT_EQ(Now(), (Settings{800, 600, Screen::NeverSleep}));

    world.reset();
    EXPECT_EQ(Now(), kDefaults) << "no world: the defaults";
    Screen::SetResolution(10, 10);  // no device to change
    EXPECT_EQ(Now(), kDefaults);

    // Neither the 800 by 600 nor the ignored 10 by 10 may turn up here.
    world = std::make_unique<engine::World>();
    EXPECT_EQ(Now(), kDefaults);
}

}  // namespace

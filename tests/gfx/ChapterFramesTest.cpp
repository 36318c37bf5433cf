// A frame of every shipped chapter and mini-game: not blank, with the hero
// in the middle of the picture.
#include "GfxFixture.h"
#include "support/GameFixture.h"

#include "engine/gfx/Device.h"
#include "engine/gfx/FrameRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"

#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct ChapterCase {
    const char* name;
    std::vector<std::string> scenes;  // the first loaded alone, the others added
};

class ChapterFrames : public testing_support::GameTest, public testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterFrames, AFrameShowsSeveralColoursAndTheHeroNearTheCentre) {
    std::string why;
    gfx::Device* device = testing_support::SharedDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->Resize(108, 192, why)) << why;
    testing_support::LoadShippedScenes(*world, GetParam().scenes);
    Frames(30);

    gfx::FrameRenderer renderer(*device);
    const gfx::FrameStats stats = renderer.Draw(*world);
    const gfx::Image image = device->ReadPixels();
    testing_support::KeepPicture(image);
    EXPECT_GE(stats.meshes, 3);

    std::set<unsigned> colours;
    bool heroNearCentre = false;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const gfx::Rgba8 p = image.At(x, y);
            colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
            // The hero's body is red; the middle half of the picture is where the camera keeps it.
            const bool middle =
                x > image.width / 4 && x < image.width * 3 / 4 && y > image.height / 4 && y < image.height * 3 / 4;
            if (middle && p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b) heroNearCentre = true;
        }
    EXPECT_GE(colours.size(), 5u);  // a blank frame has one
    EXPECT_TRUE(heroNearCentre);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ChapterFrames,
                         testing::Values(ChapterCase{"Chapter1", {"Chapter1Env", "Chapter1"}},
                                         ChapterCase{"Chapter2", {"Chapter2Env", "Chapter2"}},
                                         ChapterCase{"GhostCapture", {"GhostCapture"}},
                                         ChapterCase{"BounceCapture", {"BounceCapture"}},
                                         ChapterCase{"Drive", {"Drive"}}, ChapterCase{"LichLair", {"LichLair"}}),
                         [](const testing::TestParamInfo<ChapterCase>& info) { return info.param.name; });

}  // namespace

// A frame of each screen of the home scene's registry: drawn, not blank,
// and with text on it.
#include "GfxFixture.h"
#include "support/GameFixture.h"

#include "engine/gfx/Device.h"
#include "engine/gfx/FrameRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuManager.h"

#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The name goes into both the test's name and the names of the saved pictures.
struct SceneSet {
    const char* name;
    std::vector<std::string> scenes;  // the first loaded alone, the others added
};

// Unlike the pixel tables this builds on the game's fixture, so the test fetches and sizes the
// graphics device itself.
class ScreenFrames : public testing_support::GameTest, public testing::WithParamInterface<SceneSet> {};

TEST_P(ScreenFrames, EachRegisteredScreenIsDrawnWithItsTexts) {
    std::string why;
    gfx::Device* device = testing_support::SharedDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->Resize(108, 192, why)) << why;
    testing_support::LoadShippedScenes(*world, GetParam().scenes);
    Frames(60);
    auto manager = MenuSystem::MenuManager::Instance();
    ASSERT_TRUE(manager) << "the home scene has a registry";
    // Collected before any screen is opened, so the loop below does not walk the manager's list
    // while menus change. The set also drops repeated types.
    std::set<MenuSystem::MenuType> types;
    for (const auto& m : manager->menus)
        if (m) types.insert(m->MenuType());
    // Keeps the test from passing on an empty or nearly empty registry, where the loop would check
    // little or nothing.
    ASSERT_GE(types.size(), 3u);
    gfx::FrameRenderer renderer(*device);
    for (MenuSystem::MenuType type : types) {
        const std::string name = std::string(GetParam().name) + "_" + std::string(EnumName(type));
        manager->OpenMenu(type);
        Frames(3);
        const gfx::FrameStats stats = renderer.Draw(*world);
        gfx::Image image = device->ReadPixels();
        std::string error;
        if (const char* dir = std::getenv("LANTERN_TEST_PICTURES"))
            gfx::WritePng(image, std::string(dir) + "/Screen_" + name + ".png", error);
        std::set<unsigned> colours;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const gfx::Rgba8 p = image.At(x, y);
                // Keeps the top 4 bits of each channel in one 12-bit number, so (255, 128, 0)
                // becomes 0xF80. Close shades such as 200 and 207 count as one colour, and a faint
                // variation does not pass for content.
                colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
            }
        EXPECT_GE(colours.size(), 4u) << name << ": not blank";
        EXPECT_GT(stats.uiWidgets, 2) << name;
        std::uint32_t glyphIndices = 0;
        for (const UiBatch& b : renderer.LastUi().batches)
            if (b.texture.kind == UiTexture::Kind::GlyphAtlas) glyphIndices += b.indexCount;
        // Each letter is a quad of two triangles, 6 indices, so more than 18 means at least four
        // letters.
        EXPECT_GT(glyphIndices, 6u * 3u) << name << ": at least a few letters";
        // Closed, and given a few frames, before the next type opens, so that each screen is
        // measured by itself.
        manager->CloseMenu(type);
        Frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenFrames,
                         testing::Values(SceneSet{"Home", {"UI"}}, SceneSet{"Chapter1", {"Chapter1Env", "Chapter1"}},
                                         SceneSet{"GhostCapture", {"GhostCapture"}}),
                         [](const testing::TestParamInfo<SceneSet>& info) { return info.param.name; });

}  // namespace

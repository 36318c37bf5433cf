// What the shipped scenes show over play: a toast, the loading screen half
// way through its fade, and an indicator's arrow on the screen's edge. Each
// is drawn in a 540 x 960 frame (half the 1080 x 1920 layout) and looked at
// where its widgets lie.
#include "GfxFixture.h"
#include "support/GameFixture.h"

#include "engine/gfx/Device.h"
#include "engine/gfx/FrameRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugBuild.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/ui/Image.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/ToastsManager.h"
#include "game/indicators/UITarget.h"
#include "game/indicators/UITargetsOperator.h"
#include "game/menus/MenuManager.h"
#include "game/online/OnlineSettings.h"

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 540, kH = 960;

// A rectangle of picture pixels, rows counted down from the top.
struct Box {
    int x0, y0, x1, y1;
};

template <class Test>
int Pixels(const gfx::Image& image, Box b, Test test) {
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(image.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(image.width, b.x1); ++x)
            if (test(image.At(x, y))) ++n;
    return n;
}
int BrightPixels(const gfx::Image& image, Box b) {
    return Pixels(image, b, [](gfx::Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; });
}

std::uint32_t GlyphIndices(const UiDrawList& ui) {
    std::uint32_t n = 0;
    for (const UiBatch& b : ui.batches)
        if (b.texture.kind == UiTexture::Kind::GlyphAtlas) n += b.indexCount;
    return n;
}

std::size_t Colours(const gfx::Image& image) {
    std::set<unsigned> colours;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const gfx::Rgba8 p = image.At(x, y);
            colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
        }
    return colours.size();
}

class OverlayFrames : public testing_support::GameTest {
protected:
    void Open(const std::vector<std::string>& scenes) {
        device = testing_support::SharedDevice();
        ASSERT_NE(device, nullptr);
        std::string why;
        ASSERT_TRUE(device->Resize(kW, kH, why)) << why;
        testing_support::LoadShippedScenes(*world, scenes);
        renderer = std::make_unique<gfx::FrameRenderer>(*device);
    }
    gfx::Image Draw() {
        renderer->Draw(*world);
        gfx::Image image = device->ReadPixels();
        testing_support::KeepPicture(image);
        EXPECT_GE(Colours(image), 4u) << "not blank";
        return image;
    }

    gfx::Device* device = nullptr;
    std::unique_ptr<gfx::FrameRenderer> renderer;
};

TEST_F(OverlayFrames, AToastShowsItsMessageOnItsDarkPanelAtTheBottom) {
    ASSERT_NO_FATAL_FAILURE(Open({"Chapter1Env", "Chapter1"}));
    Frames(30);
    // The toast's rect: 900 x 140 layout pixels, centred, 240 above the bottom edge.
    const Box inside{45 + 4, kH - 190 + 4, kW - 45 - 4, kH - 120 - 4};
    const gfx::Image before = Draw();
    ASSERT_EQ(BrightPixels(before, inside), 0) << "nothing white where the toast will be";
    const std::uint32_t lettersBefore = GlyphIndices(renderer->LastUi());

    ToastsManager* pool = ToastsManager::Instance().Get();
    ASSERT_NE(pool, nullptr);
    pool->ShowToast("Name Cannot Be Empty");
    Frames(2);
    const gfx::Image after = Draw();
    EXPECT_GT(GlyphIndices(renderer->LastUi()), lettersBefore + 6u * 10u) << "the message's letters";
    EXPECT_GT(BrightPixels(after, inside), 100) << "white letters inside the toast";
    // Its left end, beside the centred message, is the dark panel over the ground.
    const gfx::Rgba8 panel = after.At(inside.x0 + 6, (inside.y0 + inside.y1) / 2);
    const gfx::Rgba8 ground = before.At(inside.x0 + 6, (inside.y0 + inside.y1) / 2);
    EXPECT_LT(panel.g, 60);
    EXPECT_GT(ground.g, panel.g + 40);
}

TEST_F(OverlayFrames, HalfWayThroughTheFadeTheHomeScreenShowsDimmedUnderTheLoadingTitle) {
    // The boot scene opens the home scene through the loading screen's fade.
    ASSERT_NO_FATAL_FAILURE(Open({"Boot"}));
    LoadingScreen* screen = nullptr;
    float alpha = 0.0f;
    int frames = 0;
    for (; frames < 1200; ++frames) {
        Frames(1);
        screen = LoadingScreen::Instance().Get();
        if (!screen || !screen->fadeImage) continue;
        alpha = screen->fadeImage->GetColor().a;
        if (MenuSystem::MenuManager::Instance() && alpha > 0.35f && alpha < 0.65f) break;
    }
    ASSERT_LT(frames, 1200) << "the home scene came in under a fade";
    const gfx::Image mid = Draw();
    EXPECT_GT(GlyphIndices(renderer->LastUi()), 6u * 4u);
    // The title ("Loading" and its dots) across the middle of its rect, drawn over the fade at full white.
    EXPECT_GT(BrightPixels(mid, Box{54, 354, 486, 414}), 40);

    for (int i = 0; i < 600 && screen->panel && screen->panel->ActiveSelf(); ++i) Frames(1);
    ASSERT_FALSE(screen->panel->ActiveSelf()) << "the fade ends";
    const gfx::Image done = Draw();
    // Beside the label of the green "Play" button (300 x 90 about x 270, y 330).
    const gfx::Rgba8 dimmed = mid.At(150, 300), clear = done.At(150, 300);
    ASSERT_GT(clear.g, 100) << "the button, once the fade is over";
    EXPECT_GT(dimmed.g, clear.g * 0.25f) << "seen through the fade at opacity " << alpha;
    EXPECT_LT(dimmed.g, clear.g * 0.75f) << "darkened by the fade at opacity " << alpha;
}

TEST_F(OverlayFrames, ATargetFarToTheLeftIsShownByAnArrowOnTheLeftEdgePointingLeft) {
    ASSERT_NO_FATAL_FAILURE(Open({"Chapter1Env", "Chapter1"}));
    Frames(30);
    auto targets = world->FindObjectsOfType<UITarget>();
    ASSERT_EQ(targets.size(), 1u);
    UITarget* target = targets.front();
    UITargetsOperator* op = UITargetsOperator::Instance().Get();
    ASSERT_NE(op, nullptr);
    Camera* camera = op->playerCamera.Get();
    ASSERT_NE(camera, nullptr);
    const Transform* eye = camera->transform();
    target->transform()->SetPosition(eye->Position() + eye->Forward() * 10.0f - eye->Right() * 200.0f);
    Frames(120);  // the indicator glides there

    const gfx::Image image = Draw();
    const UiDrawList& ui = renderer->LastUi();
    const Texture2D* arrowTexture = target->arrowSprite ? target->arrowSprite->Texture().get() : nullptr;
    ASSERT_NE(arrowTexture, nullptr);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UiBatch& b : ui.batches) {
        if (b.texture.kind != UiTexture::Kind::Sprite || b.texture.texture != arrowTexture) continue;
        for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            const glm::vec3& p = ui.vertices[ui.indices[i]].position;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    ASSERT_LT(x0, x1) << "the arrow is drawn";
    EXPECT_LT(x1, kW * 0.2f) << "on the left edge";
    // Frame positions run up from the bottom, picture rows down from the top.
    const Box box{int(x0), kH - int(y1), int(x1), kH - int(y0)};
    const int mid = (box.x0 + box.x1) / 2;
    const int left = BrightPixels(image, Box{box.x0, box.y0, mid, box.y1});
    const int right = BrightPixels(image, Box{mid, box.y0, box.x1, box.y1});
    EXPECT_GT(left + right, 40) << "the white arrow";
    EXPECT_GT(right, left) << "its tip on the left, its wide end on the right";
    EXPECT_GT(GlyphIndices(ui), 0u);
}

TEST_F(OverlayFrames, ADebugBuildShowsTheWebRequestScreenWithItsAddressAndButton) {
    // The screen writes its reply beside the data folder: a scratch one.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("lantern-overlay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    Application::SetDataPath((root / "data").string());
    // An address nobody answers on this machine: the screen shows it all the same.
    const OnlineSettings saved = OnlineSettings::Current();
    OnlineSettings::Current().debugRequestUrl = "http://127.0.0.1:9/store";
    DebugBuild::Set(true);
    ASSERT_NO_FATAL_FAILURE(Open({"UI"}));
    Frames(30);
    const gfx::Image image = Draw();
    DebugBuild::Set(DebugBuild::CompiledAsDebug());
    OnlineSettings::Current() = saved;
    std::filesystem::remove_all(root);

    // The panel's 1040 x 330 layout pixels at the bottom: the address field
    // at its top (dark letters on light), the button at its foot (green letters).
    const Box field{20, kH - 165, kW - 20, kH - 130};
    const Box button{20, kH - 55, kW - 20, kH - 20};
    EXPECT_GT(BrightPixels(image, field), 1000) << "the field's light face";
    EXPECT_GT(Pixels(image, field, [](gfx::Rgba8 p) { return p.r < 90 && p.g < 90 && p.b < 90; }), 50)
        << "the address's letters";
    EXPECT_GT(Pixels(image, button, [](gfx::Rgba8 p) { return p.g > 180 && p.r < 120 && p.b < 120; }), 50)
        << "the button's green label";
}

}  // namespace

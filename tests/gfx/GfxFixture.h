#pragma once

#include "support/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Device.h"
#include "engine/gfx/FrameRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneManager.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// One offscreen GL context for the whole test program: making one costs more
// than most of the drawing, and only one may be current at a time.
inline engine::gfx::Device* SharedDevice() {
    static std::string why;
    static std::unique_ptr<engine::gfx::Device> device = engine::gfx::Device::CreateOffscreen(why);
    if (!device) ADD_FAILURE() << "no OpenGL ES 3 context: " << why;
    return device.get();
}

// The shipped content opened as the program opens it, and `scenes` loaded:
// the first alone, the others added to it.
inline void LoadShippedScenes(engine::World& world, const std::vector<std::string>& scenes) {
    world.Assets().Open(LANTERN_CONTENT_DIR);
    engine::QualitySettings::Open(LANTERN_CONTENT_DIR);
    world.Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    world.Scenes().LoadNow(scenes.front(), engine::LoadSceneMode::Single);
    for (std::size_t i = 1; i < scenes.size(); ++i) world.Scenes().LoadNow(scenes[i], engine::LoadSceneMode::Additive);
}

// LANTERN_TEST_PICTURES=DIR keeps each test's picture for a look.
inline void KeepPicture(const engine::gfx::Image& image) {
    const char* dir = std::getenv("LANTERN_TEST_PICTURES");
    if (!dir) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name)
        if (ch == '/') ch = '_';
    std::string error;
    engine::gfx::WritePng(image, std::string(dir) + "/" + name + ".png", error);
}

// The shared context with a small target, and helpers to put cameras,
// lights and shapes in a fresh world. A machine without a context
// fails these tests: the pictures are part of what CI checks.
class GfxTest : public WorldTest {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override {
        WorldTest::SetUp();
        engine::RegisterRenderClasses();
        device = SharedDevice();
        ASSERT_NE(device, nullptr);
        std::string why;
        ASSERT_TRUE(device->Resize(kWidth, kHeight, why)) << why;
        engine::RenderSettings::SetAmbientSkyColor(engine::Color::Black());
    }

    // A camera at `position` looking along +z, clearing to black.
    engine::Camera* AddCamera(glm::vec3 position = {0, 0, 0}, float depth = 0.0f) {
        auto* c = world->CreateGameObject("Camera")->AddComponent<engine::Camera>();
        c->transform()->SetPosition(position);
        c->clearFlags = engine::CameraClearFlags::SolidColor;
        c->backgroundColor = engine::Color::Black();
        c->depth = depth;
        return c;
    }
    engine::Light* AddLight(engine::LightType type, glm::vec3 position = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}) {
        auto* l = world->CreateGameObject("Light")->AddComponent<engine::Light>();
        l->type = type;
        l->transform()->SetPositionAndRotation(position, engine::Quat::Euler(euler));
        return l;
    }
    engine::GameObject* AddShape(engine::PrimitiveType type, glm::vec3 position, engine::Color color,
                                 float scale = 1.0f) {
        engine::GameObject* g = world->CreateGameObject("Shape");
        g->AddComponent<engine::MeshFilter>()->SetPrimitive(type);
        auto material = std::make_shared<engine::Material>();
        material->SetColor(color);
        g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        g->transform()->SetPosition(position);
        g->transform()->SetLocalScale(glm::vec3(scale));
        return g;
    }

    engine::World& W() { return *world; }

    // One renderer per test, so that what it keeps from frame to frame (the
    // interface's texts) is kept as in a run.
    engine::gfx::FrameRenderer& Renderer() {
        if (!renderer) renderer = std::make_unique<engine::gfx::FrameRenderer>(*device);
        return *renderer;
    }

    engine::gfx::Image Draw() {
        stats = Renderer().Draw(*world);
        engine::gfx::Image image = device->ReadPixels();
        KeepPicture(image);
        return image;
    }

    engine::gfx::Device* device = nullptr;
    std::unique_ptr<engine::gfx::FrameRenderer> renderer;
    engine::gfx::FrameStats stats;
};

}  // namespace testing_support

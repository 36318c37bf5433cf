// Particles over time, the same frame drawn twice, and what drawing refuses.
#include "GfxFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/ContentError.h"

using namespace engine;
using testing_support::GfxTest;

namespace {

class EffectsPictureTest : public GfxTest {
protected:
    // A burst of still, white, 1 m particles 3 m ahead, living half a second.
    ParticleSystem* Burst() {
        AddCamera();
        auto* ps = W().CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
        ps->transform()->SetPosition({0, 0, 3});
        ps->rateOverTime = 0.0f;
        ps->bursts = {{0.0f, 20}};
        ps->startSpeed = 0.0f;
        ps->startSize = 1.0f;
        ps->startLifetime = 0.5f;
        ps->duration = 2.0f;
        return ps;
    }
};

TEST_F(EffectsPictureTest, ABurstCoversPixelsUntilItsLifetimeIsOver) {
    struct Step {
        int frames;  // of 1/60 s, after the previous step
        int centre;  // the centre pixel's red
    };
    ParticleSystem* ps = Burst();
    ps->colorOverLifetime.SetKeys({{Color::White(), 0.0f}, {Color::Red(), 1.0f}}, {});
    ps->Play();
    // At 0.25 s the particles are halfway through their life: white going red.
    const Step steps[] = {{1, 255}, {14, 255}, {16, 0}};
    for (const Step& s : steps) {
        Frames(s.frames);
        const gfx::Image image = Draw();
        EXPECT_EQ(image.At(32, 32).r, s.centre) << "after " << s.frames << " more frames";
    }
    ps->Stop();
    ps->Play();
    Frames(15);
    const gfx::Rgba8 midLife = Draw().At(32, 32);
    EXPECT_EQ(midLife.r, 255);
    EXPECT_NEAR(midLife.g, 128, 10);
}

TEST_F(EffectsPictureTest, AStoppedEffectsParticlesLiveOutTheirLifetimeAndAnInactiveOneShowsNone) {
    ParticleSystem* ps = Burst();
    ps->Play();
    Frames(3);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(Draw().At(32, 32).r, 255);
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_EQ(Draw().At(32, 32).r, 0);
}

TEST_F(EffectsPictureTest, AStreamOfParticlesFliesUpAtItsSpeed) {
    ParticleSystem* ps = Burst();
    ps->bursts.clear();
    ps->rateOverTime = 60.0f;
    ps->startSpeed = 2.0f;
    ps->coneAngle = 0.0f;
    ps->startSize = 0.2f;
    ps->startLifetime = 2.0f;
    ps->Play();
    Frames(30);  // the first particle is 1 m up, above the view's centre
    std::vector<Particle> out;
    ps->GetParticles(out);
    ASSERT_GE(out.size(), 30u);
    EXPECT_NEAR(out.front().position.y, 1.0f, 0.05f);
    const gfx::Image image = Draw();
    EXPECT_EQ(image.At(32, 22).r, 255);  // about 0.5 m up: inside the stream
    EXPECT_EQ(image.At(20, 22).r, 0);    // beside it
}

TEST_F(EffectsPictureTest, TheSameFrameDrawnTwiceIsIdentical) {
    AddCamera();
    AddLight(LightType::Point, {1, 1, 1})->range = 8.0f;
    RenderSettings::SetAmbientSkyColor(Color(0.1f, 0.1f, 0.2f, 1));
    AddShape(PrimitiveType::Sphere, {0, 0, 4}, Color(0.8f, 0.5f, 0.2f, 1));
    AddShape(PrimitiveType::Capsule, {-1.5f, 0, 5}, Color::Green());
    AddShape(PrimitiveType::Cylinder, {1.5f, 0, 5}, Color(0.5f, 0.5f, 1, 0.6f));
    AddShape(PrimitiveType::Plane, {0, -1, 5}, Color::Gray());
    Burst()->Play();
    Frames(5);
    const gfx::Image first = Draw();
    const gfx::Image second = Draw();
    EXPECT_TRUE(first == second);
    EXPECT_EQ(stats.cameras, 2);
    EXPECT_GE(stats.drawCalls, 5);
}

TEST_F(EffectsPictureTest, AMeshIsUploadedOnceAndDroppedWithItsLastUser) {
    AddCamera();
    auto mesh = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Cube));
    GameObject* g = AddShape(PrimitiveType::Cube, {0, 0, 3}, Color::Red());
    g->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    const std::size_t before = device->MeshesUploaded();
    Draw();
    Draw();
    EXPECT_EQ(device->MeshesUploaded(), before + 1);
    g->GetComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    mesh.reset();
    Draw();
    EXPECT_LE(device->MeshesUploaded(), before + 1);  // the primitive may be new; the custom mesh is gone
    std::size_t after = device->MeshesUploaded();
    Draw();
    EXPECT_EQ(device->MeshesUploaded(), after);
}

TEST_F(EffectsPictureTest, AShaderThatDoesNotCompileIsAnErrorNamingItsProgram) {
    gfx::Device::ProgramInfo info;
    std::string error;
    const char* fragment = "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = nope; }\n";
    EXPECT_FALSE(gfx::Device::BuildProgram("broken", "#version 300 es\nvoid main() { gl_Position = vec4(0); }\n",
                                           fragment, info, error));
    EXPECT_NE(error.find("the broken program's fragment shader"), std::string::npos) << error;
    EXPECT_EQ(info.id, 0u);
}

TEST_F(EffectsPictureTest, ATargetSizeOutsideTheLimitsIsRefusedAndTheOldOneKept) {
    for (auto [w, h] : {std::pair{15, 64}, std::pair{64, 8193}, std::pair{0, 0}, std::pair{-5, 20}}) {
        std::string why;
        EXPECT_FALSE(device->Resize(w, h, why)) << w << "x" << h;
        EXPECT_NE(why.find("16 to 8192"), std::string::npos) << why;
    }
    EXPECT_EQ(device->Width(), kWidth);
    EXPECT_EQ(device->ReadPixels().width, kWidth);
}

}  // namespace

namespace {

// Scene data: shapes and their materials are read from content; a shape the
// engine does not have is a content error naming it.
TEST_F(EffectsPictureTest, SceneDataNamesAShapeAndAnUnknownOneIsAContentError) {
    WriteContent({{"build.json", R"({"scenes": ["Shapes", "Bad"]})"},
                  {"assets/looks.json", R"({"materials": {"Moss": {"color": [0, 1, 0, 1]}}})"},
                  {"scenes/Shapes.json", R"({"objects": [
                     {"id": "cam", "name": "Camera", "components": [{"type": "Camera", "fields": {
                        "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1], "cullingMask": -1}}]},
                     {"id": "sun", "name": "Sun", "components": [
                        {"type": "Light", "fields": {"type": "Directional"}}]},
                     {"id": "ball", "name": "Ball", "transform": {"position": [0, 0, 3]}, "components": [
                        {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
                        {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Moss"}]}}]}]})"},
                  {"scenes/Bad.json", R"({"objects": [
                     {"id": "thing", "name": "Thing", "components": [{"type": "MeshFilter", "fields": {"mesh": "Pyramid"}}]}]})"}});
    OpenContent();
    world->Scenes().LoadNow("Shapes", LoadSceneMode::Single);
    const gfx::Image image = Draw();
    EXPECT_EQ(image.At(32, 32).r, 0);
    EXPECT_GE(image.At(32, 32).g, 250);  // the ball's middle faces the light
    EXPECT_EQ(image.At(2, 2), (gfx::Rgba8{0, 0, 0, 255}));
    try {
        world->Scenes().LoadNow("Bad", LoadSceneMode::Single);
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown value \"Pyramid\""), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// A trail laid by a moving object is drawn where it passed, fading from its
// start colour at the object to its end colour at the oldest point, and
// gone once its points have aged out.
TEST_F(EffectsPictureTest, ATrailIsDrawnWhereItsObjectPassedUntilItsPointsAgeOut) {
    AddCamera();
    auto* g = W().CreateGameObject("Skid");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
    trail->startWidth = trail->endWidth = 0.4f;
    trail->startColor = Color::Blue();
    trail->endColor = Color::Green();
    for (int i = 0; i <= 20; ++i) {
        g->transform()->SetPosition({-2.0f + 0.2f * float(i), 0.0f, 5.0f});
        Frames(1);
    }
    gfx::Image image = Draw();
    // Newest (right, at the object) blue, oldest still alive (left) greener.
    EXPECT_GT(image.At(52, 32).b, 150);
    EXPECT_GT(image.At(22, 32).g, image.At(22, 32).b);
    EXPECT_EQ(image.At(32, 20), (gfx::Rgba8{0, 0, 0, 255}));
    trail->emitting = false;
    Frames(40);
    image = Draw();
    EXPECT_EQ(image.At(52, 32), (gfx::Rgba8{0, 0, 0, 255}));
}

}  // namespace

namespace {

// A material's main texture from the content folder, moved by its offset.
TEST_F(EffectsPictureTest, TheMainTextureIsDrawnWithItsOffsetAndScale) {
    WriteContent({{"assets/looks.json", R"({"materials": {"Halves": {"mainTexture": "textures/halves.png"}}})"}});
    // Two texels: red on the left, blue on the right.
    gfx::Image halves{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    std::string error;
    std::filesystem::create_directories(contentDir / "textures");
    ASSERT_TRUE(gfx::WritePng(halves, (contentDir / "textures" / "halves.png").string(), error)) << error;
    world->Assets().Open(contentDir);
    AddCamera();
    AddLight(LightType::Directional);
    GameObject* quad = AddShape(PrimitiveType::Quad, {0, 0, 2}, Color::White(), 2.0f);
    auto material = world->Assets().Find<Material>("Halves");
    ASSERT_NE(material, nullptr);
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(material);

    auto red = [](gfx::Rgba8 p) { return p.r > 200 && p.b < 55; };
    auto blue = [](gfx::Rgba8 p) { return p.b > 200 && p.r < 55; };
    gfx::Image image = Draw();
    EXPECT_TRUE(red(image.At(20, 32)));
    EXPECT_TRUE(blue(image.At(44, 32)));
    material->SetMainTextureOffset({0.5f, 0.0f});  // half a turn: the halves swap
    image = Draw();
    EXPECT_TRUE(blue(image.At(20, 32)));
    EXPECT_TRUE(red(image.At(44, 32)));
    material->SetMainTextureOffset({0.0f, 0.0f});
    material->SetMainTextureScale({2.0f, 1.0f});  // twice across: red, blue, red, blue
    image = Draw();
    EXPECT_TRUE(red(image.At(11, 32)));
    EXPECT_TRUE(blue(image.At(25, 32)));
    EXPECT_TRUE(red(image.At(39, 32)));
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

// A main texture that is not there or does not decode is a content error
// naming the asset file, the material and the picture, when the content
// opens rather than when something first draws it.
TEST_F(EffectsPictureTest, ABadMainTextureIsAContentErrorNamingItsFile) {
    struct Case {
        bool fileThere;  // as "not a picture"
        const char* why;
    };
    const Case cases[] = {{true, "does not decode as a picture"}, {false, "no file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteContent({{"assets/looks.json", R"({"materials": {"Broken": {"mainTexture": "textures/broken.png"}}})"},
                      {"textures/broken.png", "not a picture"}});
        if (!c.fileThere) std::filesystem::remove(contentDir / "textures" / "broken.png");
        try {
            world->Assets().Open(contentDir);
            ADD_FAILURE() << "the content opened";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("looks.json"), std::string::npos) << what;
            EXPECT_NE(what.find("Broken"), std::string::npos) << what;
            EXPECT_NE(what.find("textures/broken.png"), std::string::npos) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
}

}  // namespace

namespace {

// Gravity bends a particle's flight: after t seconds it has fallen
// g t^2 / 2 times the modifier below where it would be.
TEST_F(EffectsPictureTest, GravityPullsParticlesDownByHalfGTSquared) {
    ParticleSystem* ps = Burst();
    ps->gravityModifier = 2.0f;
    ps->startLifetime = 2.0f;
    ps->Play();
    Frames(30);  // 0.5 s
    std::vector<Particle> out;
    ps->GetParticles(out);
    ASSERT_EQ(out.size(), 20u);
    for (const Particle& p : out) EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 2.0f * 0.25f, 0.01f);
}

}  // namespace

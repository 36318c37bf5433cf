// Particle effects, lights, ambient light settings, line gradients, floating
// text and the debug-build flag: the headless state tests and the log read.
#include "support/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DebugBuild.h"
#include "engine/render/Gradient.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

#include <memory>

using namespace engine;

namespace {

// Adds the render classes to the world fixture. The log checks use the inherited log.
class EffectsAndLightsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterRenderClasses();
    }
    void TearDown() override {
        // These switches are static and would stay on for later tests, adding lines to their logs.
        ParticleSystem::SetLogPlays(false);
        RenderSettings::SetLogChanges(false);
        TextMesh::SetLogChanges(false);
        WorldTest::TearDown();
    }
    // The object's name matters: the test of verbose plays looks for Spark in the logged line.
    ParticleSystem* Effect(float seconds, bool loop = false) {
        auto* p = world->CreateGameObject("Spark")->AddComponent<ParticleSystem>();
        p->duration = seconds;
        p->loop = loop;
        return p;
    }
};

TEST_F(EffectsAndLightsTest, APlayWhilePlayingNeitherRestartsNorCountsAndTheEffectEndsAfterItsDuration) {
    ParticleSystem* p = Effect(0.5f);
    EXPECT_FALSE(p->IsPlaying());
    p->Play();
    Frames(15, 0.02);  // 0.3 s
    p->Play();
    // Had the second Play restarted the effect, the count would be 2 and the time back at 0
    // instead of 0.3.
    EXPECT_EQ(p->PlayCount(), 1);
    EXPECT_NEAR(p->PlayTime(), 0.3f, 1e-4f);
    Frames(10, 0.02);  // 0.5 s in all
    EXPECT_FALSE(p->IsPlaying());
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->PlayCount(), 2);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(EffectsAndLightsTest, DeactivatingStopsAnEffectSoAReplayStartsItAfresh) {
    ParticleSystem* p = Effect(1.0f, true);
    p->Play();
    // Puts the effect 0.6 s in, so a replay that resumed instead of starting over would not read 0
    // below.
    Frames(30, 0.02);
    EXPECT_TRUE(p->IsPlaying());  // a loop never ends by itself
    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->IsPlaying());
    p->gameObject()->SetActive(true);
    p->Play();
    EXPECT_EQ(p->PlayCount(), 2);
    EXPECT_FLOAT_EQ(p->PlayTime(), 0.0f);
}

TEST_F(EffectsAndLightsTest, VerbosePlaysNameTheEffectAndWhereItPlays) {
    ParticleSystem::SetLogPlays(true);
    ParticleSystem* p = Effect(1.0f);
    p->transform()->SetPosition({1, 2, 3});
    p->Play();
    // Ignored because the effect is already playing, so the log must still hold a single line.
    p->Play();
    EXPECT_EQ(log.Count(LogLevel::Debug, "Particle effect Spark plays at (1.00, 2.00, 3.00)"), 1);
}

TEST_F(EffectsAndLightsTest, AmbientSettingsBelongToTheirWorld) {
    EXPECT_EQ(RenderSettings::GetAmbientMode(), AmbientMode::Skybox);
    RenderSettings::SetLogChanges(true);
    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientSkyColor(Color::Red());
    EXPECT_EQ(RenderSettings::GetAmbientMode(), AmbientMode::Flat);
    EXPECT_EQ(RenderSettings::AmbientSkyColor(), Color::Red());
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Ambient light: mode Flat"));
    // The old world is destroyed before the new one is built. Assigning directly would construct
    // the second while the first still existed.
    world.reset();
    world = std::make_unique<World>();
    EXPECT_EQ(RenderSettings::GetAmbientMode(), AmbientMode::Skybox);
    EXPECT_EQ(RenderSettings::AmbientSkyColor(), RenderSettings::kDefaultAmbientSkyColor);
}

TEST_F(EffectsAndLightsTest, GradientsBlendBetweenKeysAndHoldBeyondTheEnds) {
    Gradient g;
    // Colour and alpha have separate key lists with their own times, so the two are blended
    // independently.
    g.SetKeys({{Color::Red(), 0.2f}, {Color::Blue(), 0.6f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 1.0f}});
    struct Case {
        float t;
        Color want;
    };
    // At 0.4 the colour is halfway from 0.2 to 0.6, giving half red and half blue. The alpha is
    // 0.8 of the way from 1 to 0, giving 0.2. Before the first key and after the last, the end
    // values hold.
    for (const Case& c : {Case{0.0f, {1, 0, 0, 1}}, Case{0.4f, {0.5f, 0, 0.5f, 0.2f}}, Case{0.5f, {0.25f, 0, 0.75f, 0}},
                          Case{0.75f, {0, 0, 1, 0.5f}}, Case{2.0f, {0, 0, 1, 1}}}) {
        Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.want.r, 1e-5f) << c.t;
        EXPECT_NEAR(got.b, c.want.b, 1e-5f) << c.t;
        EXPECT_NEAR(got.a, c.want.a, 1e-5f) << c.t;
    }
    // A gradient without keys gives opaque white.
    EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White());
}

TEST_F(EffectsAndLightsTest, ALineTakesItsGradientAsACopyAndFromSceneData) {
    WriteContent({{"build.json", R"({"scenes": ["S"]})"},
                  {"scenes/S.json", R"({"objects": [{"id": "l", "name": "Line", "components": [
                      {"type": "LineRenderer", "fields": {"colorGradient": {
                          "colorKeys": [{"color": [0, 1, 0], "time": 0}],
                          "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}}]}]})"}});
    // The content is written before it is opened, and opened before the scene is loaded from it.
    OpenContent();
    world->Scenes().LoadNow("S", LoadSceneMode::Single);
    auto* line = world->FindFirstObjectOfType<LineRenderer>();
    ASSERT_TRUE(line);
    // The scene's alpha falls from 1 at time 0 to 0 at time 1, so halfway it is 0.5.
    EXPECT_NEAR(line->ColorAt(0.5f).a, 0.5f, 1e-5f);
    Gradient copy = line->ColorGradient();
    // Moves the transparent key to 0.5. Once this copy is set, the alpha at 0.5 is 0 instead of
    // 0.5.
    copy.alphaKeys[1].time = 0.5f;
    EXPECT_NEAR(line->ColorAt(0.5f).a, 0.5f, 1e-5f);  // untouched until set
    line->SetColorGradient(copy);
    EXPECT_NEAR(line->ColorAt(0.5f).a, 0.0f, 1e-5f);
    // Without keys the line blends its start and end colours.
    line->SetColorGradient({});
    // Black to white gives 0.5 in the middle, a value that neither end colour has.
    line->SetStartColor(Color::Black());
    line->SetEndColor(Color::White());
    EXPECT_NEAR(line->ColorAt(0.5f).r, 0.5f, 1e-5f);
}

TEST_F(EffectsAndLightsTest, LightsAndTextMeshesKeepTheirState) {
    auto* light = world->CreateGameObject("Lamp")->AddComponent<Light>();
    light->SetIntensity(1.5f);
    light->SetColor(Color::Yellow());
    EXPECT_FLOAT_EQ(light->Intensity(), 1.5f);
    EXPECT_EQ(light->GetColor(), Color::Yellow());
    TextMesh::SetLogChanges(true);
    auto* label = world->CreateGameObject("Label")->AddComponent<TextMesh>();
    label->SetText("Chase");
    // Setting the same text again is no change, so the log must hold one line rather than two.
    label->SetText("Chase");
    EXPECT_EQ(label->Text(), "Chase");
    EXPECT_EQ(log.Count(LogLevel::Debug, "Text mesh Label: \"Chase\""), 1);
}

TEST_F(EffectsAndLightsTest, TheDebugBuildFlagStartsAsTheBuildAndIsSetPerWorld) {
    EXPECT_EQ(DebugBuild::IsOn(), DebugBuild::CompiledAsDebug());
    // Switching to the opposite of the compiled value lets the test work in debug and release
    // builds alike.
    DebugBuild::Set(!DebugBuild::CompiledAsDebug());
    EXPECT_NE(DebugBuild::IsOn(), DebugBuild::CompiledAsDebug());
    world.reset();
    // The override belonged to the old world, so with a new one the flag is back at the compiled
    // value.
    world = std::make_unique<World>();
    EXPECT_EQ(DebugBuild::IsOn(), DebugBuild::CompiledAsDebug());
}

}  // namespace

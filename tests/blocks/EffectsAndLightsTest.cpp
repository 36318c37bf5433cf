/*
 * Checks effects played on request, flickering lights and ambient light overrides by reading back
 * transforms, materials, render settings and the log. The effect tests share one holder with an
 * effect per type. A trigger passes a pose, and perhaps a parent, to that holder, which moves and
 * replays the existing effect instead of making a new one. The flicker tests build a torch with a
 * light and a material, then step frames of chosen lengths so that the flicker timer lands on
 * known values.
 */
#include "support/GameFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/blocks/LightFlicker.h"
#include "game/blocks/OverrideEnvironmentLightSettings.h"
#include "game/blocks/VFXHolder.h"
#include "game/blocks/VFXTrigger.h"

using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using Type = VFXHolder::VFXType;

namespace {

// Compares each component within 1e-4, since positions read through parents and rotations carry
// rounding errors. The text names the case in a failure.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class EffectsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        // The base has to be set up first, because the following lines already use the world.
        GameTest::SetUp();
        holder = world->CreateGameObject("VFX")->AddComponent<VFXHolder>();
        // Each effect sits on its own child of the holder and has one row in the table. The holder
        // thus starts with two children, a number that a later test relies on.
        for (Type t : {Type::hit, Type::Explosion}) {
            GameObject* g = world->CreateGameObject(engine::EnumName(t));
            g->transform()->SetParent(holder->transform());
            holder->vFXsData.push_back({t, g->AddComponent<engine::ParticleSystem>()});
        }
    }
    // Gives the effect of the first row with this type, or null when no row has it.
    engine::ParticleSystem* EffectOf(Type t) {
        for (auto& row : holder->vFXsData)
            if (row.type == t) return row.effect.Get();
        return nullptr;
    }
    VFXTrigger* Trigger(Type t, const glm::vec3& at) {
        auto* trigger = world->CreateGameObject("Trigger")->AddComponent<VFXTrigger>();
        trigger->vFXType = t;
        // A quarter turn about Y lets a test tell a call that copies the rotation from one that
        // leaves the effect unrotated.
        trigger->transform()->SetPositionAndRotation(at, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        return trigger;
    }
    VFXHolder* holder = nullptr;
};

TEST_F(EffectsTest, TwoRequestsInOneFramePlayTheOneEffectAtTheSecondPose) {
    engine::ParticleSystem* boom = EffectOf(Type::Explosion);
    holder->CreateVFX(Type::Explosion, {1, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1), nullptr);
    // The second request takes the effect away from the first: it ends at x = 5, and the child
    // count stays at 2 because no copy is made.
    holder->CreateVFX(Type::Explosion, {5, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1), nullptr);
    EXPECT_TRUE(boom->IsPlaying());
    ExpectVec(boom->transform()->Position(), {5, 0, 0}, "position");
    EXPECT_EQ(boom->transform()->Parent(), holder->transform());
    EXPECT_EQ(holder->transform()->ChildCount(), 2);  // nothing made
}

TEST_F(EffectsTest, TriggerCallsPickTheirPoseAndParent) {
    using Call = void (*)(VFXTrigger&, engine::Transform*);
    // A plain function pointer is enough, as the lambdas below capture nothing. Calls without a
    // transform simply ignore the second argument.
    struct Case {
        const char* name;
        Call call;
        bool rotated;
        bool underTarget;
    };
    const Case cases[] = {
        {"DoVFX()", [](VFXTrigger& t, engine::Transform*) { t.Listener_DoVFX(); }, true, false},
        {"DoVFX(t)", [](VFXTrigger& t, engine::Transform* x) { t.Listener_DoVFX(x); }, true, false},
        {"NoRotation()", [](VFXTrigger& t, engine::Transform*) { t.Listener_DoVFXNoRotation(); }, false, false},
        {"NoRotation(t)", [](VFXTrigger& t, engine::Transform* x) { t.Listener_DoVFXNoRotation(x); }, false, false},
        {"NoRotationParent(t)", [](VFXTrigger& t, engine::Transform* x) { t.Listener_DoVFXNoRotationParent(x); }, false,
         true},
    };
    VFXTrigger* trigger = Trigger(Type::hit, {1, 0, 0});
    GameObject* target = world->CreateGameObject("Target");
    // Position and rotation both differ from the trigger's, so a call that takes its pose from the
    // wrong object fails the check.
    target->transform()->SetPositionAndRotation({0, 0, 7}, glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    engine::Transform* hit = EffectOf(Type::hit)->transform();
    for (const Case& c : cases) {
        // The case name decides which pose is expected: "(t)" in it means that the call is given
        // the target. A new row has to follow this naming.
        const bool onTarget = std::string(c.name).find("(t)") != std::string::npos;
        c.call(*trigger, target->transform());
        engine::Transform* from = onTarget ? target->transform() : trigger->transform();
        ExpectVec(hit->Position(), from->Position(), c.name);
        // glm takes w first, so (1, 0, 0, 0) is the identity, which means no rotation.
        const glm::quat want = c.rotated ? from->Rotation() : glm::quat(1, 0, 0, 0);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(hit->Rotation(), want)), 1.0f, 1e-4f) << c.name;
        EXPECT_EQ(hit->Parent(), c.underTarget ? target->transform() : holder->transform()) << c.name;
    }
}

TEST_F(EffectsTest, AnEffectUnderAMovingObjectFollowsItUntilPlayedElsewhere) {
    VFXTrigger* trigger = Trigger(Type::hit, {0, 0, 0});
    GameObject* car = world->CreateGameObject("Car");
    trigger->Listener_DoVFXNoRotationParent(car->transform());
    // The car moves after the effect was played. The effect reaches x = 3 just because it is now a
    // child of the car.
    car->transform()->SetPosition({3, 0, 0});
    engine::Transform* hit = EffectOf(Type::hit)->transform();
    ExpectVec(hit->Position(), {3, 0, 0}, "followed");
    // Playing without a parent puts the effect back under the holder at the trigger's position, so
    // the car's next move no longer carries it along.
    trigger->Listener_DoVFX();
    EXPECT_EQ(hit->Parent(), holder->transform());
    car->transform()->SetPosition({9, 0, 0});
    ExpectVec(hit->Position(), {0, 0, 0}, "left behind");
}

TEST_F(EffectsTest, TheScaleIsSetUnderTheOldParentAndTheReparentKeepsTheWorldScale) {
    // The two parents have different scales so that the order of steps shows in the result.
    // Setting the scale after the reparent would leave a local scale of 2 instead of 12.
    holder->transform()->SetLocalScale(glm::vec3(3));
    GameObject* small = world->CreateGameObject("Small");
    small->transform()->SetLocalScale(glm::vec3(0.5f));
    holder->CreateVFX(Type::hit, {0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(2), small->transform());
    engine::Transform* hit = EffectOf(Type::hit)->transform();
    // 2 under the holder (world 6), kept as world 6 under a parent of 0.5.
    ExpectVec(hit->LocalScale(), glm::vec3(12), "local scale");
}

TEST_F(EffectsTest, AMissingEffectIsOneErrorPerTypeAndNothingElse) {
    // A row without an effect and, further down, a type without a row count as the same failure.
    // Three requests for the first still log one error.
    holder->vFXsData.push_back({Type::crushed, {}});
    for (int i = 0; i < 3; ++i) holder->CreateVFX(Type::crushed, {}, glm::quat(1, 0, 0, 0), glm::vec3(1), nullptr);
    holder->CreateVFX(Type::bossHit, {}, glm::quat(1, 0, 0, 0), glm::vec3(1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "No VFX found for type crushed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "No VFX found for type bossHit"), 1);
    // An effect destroyed with the object it was parented to is missing from then on.
    GameObject* doomed = world->CreateGameObject("Doomed");
    Trigger(Type::hit, {})->Listener_DoVFXNoRotationParent(doomed->transform());
    world->Destroy(doomed);
    // Gives the destruction a frame to take effect. The effect is a child of the destroyed object
    // and goes with it, while its row in the table remains.
    Frames(1);
    holder->CreateVFX(Type::hit, {}, glm::quat(1, 0, 0, 0), glm::vec3(1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "No VFX found for type hit"), 1);
}

TEST_F(EffectsTest, TriggerCallsWithAGoneTransformDoNothing) {
    VFXTrigger* trigger = Trigger(Type::hit, {});
    // A null transform means that the target is gone. The call must not fall back on the trigger's
    // own pose, so the effect never starts.
    trigger->Listener_DoVFX(nullptr);
    trigger->Listener_DoVFXNoRotationParent(nullptr);
    EXPECT_FALSE(EffectOf(Type::hit)->IsPlaying());
}

class LightFlickerTest : public testing_support::GameTest {
protected:
    // Builds a torch whose light and renderer are driven by one flicker component. The light and
    // shared members point to the newest torch, so a test that makes two has to reach the first
    // through its own component.
    LightFlicker* Flicker(LightFlicker::FlickerMode mode) {
        GameObject* g = world->CreateGameObject("Torch");
        light = g->AddComponent<engine::Light>();
        auto* renderer = g->AddComponent<engine::Renderer>();
        shared = std::make_shared<engine::Material>();
        shared->SetColor("_EmissionColor", Color(0.3f, 0.6f, 0.9f, 1.0f));
        renderer->SetSharedMaterial(shared);
        auto* f = g->AddComponent<LightFlicker>();
        f->flickeringLight = light;
        f->flickeringRenderer = renderer;
        f->flickerMode = mode;
        return f;
    }
    engine::Light* light = nullptr;
    std::shared_ptr<engine::Material> shared;
};

TEST_F(LightFlickerTest, RandomModeIsBlackUntilTheFirstHoldEndsThenDrawsOnTheFrameThatReachesEachHold) {
    // A fixed seed makes the draws repeat from run to run, so the check that two draws differ has
    // a stable result.
    engine::Random::InitState(7);
    LightFlicker* f = Flicker(LightFlicker::FlickerMode::Random);
    EXPECT_FLOAT_EQ(f->lightIntensityMin, 1.25f);
    EXPECT_FLOAT_EQ(f->lightIntensityMax, 2.25f);
    EXPECT_FLOAT_EQ(f->flickerDuration, 0.075f);
    f->flickerDuration = 0.125f;  // whole binary fractions, so the frame at the limit is exact
    // Half of the 0.125 s hold has passed. Nothing has been drawn yet, so light and emission are
    // still black.
    Frames(1, 0.0625);
    EXPECT_FLOAT_EQ(light->Intensity(), 0.0f);
    EXPECT_EQ(f->m_FlickeringMaterial->GetColor("_EmissionColor"), Color(0, 0, 0, 0));
    Frames(1, 0.0625);  // at the limit: the first draw
    const float first = light->Intensity();
    EXPECT_GE(first, 1.25f);
    EXPECT_LE(first, 2.25f);
    // The timer starts again from 0 at the draw, so the next one is due two frames of 0.0625 s
    // later.
    EXPECT_FLOAT_EQ(f->m_Timer, 0.0f);
    Frames(1, 0.0625);
    EXPECT_FLOAT_EQ(light->Intensity(), first);  // holds
    Frames(1, 0.0625);
    EXPECT_NE(light->Intensity(), first);
    EXPECT_TRUE(f->m_FlickeringMaterial->IsKeywordEnabled("_Emission"));
    EXPECT_FALSE(shared->IsKeywordEnabled("_Emission"));  // the renderer's own copy changes
}

TEST_F(LightFlickerTest, EmissionIsTheBaseColourTimesTwoThirdsOfTheIntensityOnEveryChannel) {
    LightFlicker* f = Flicker(LightFlicker::FlickerMode::AnimationCurve);
    // An intensity of 1.5 times two thirds is 1, so the emission must equal the base colour
    // exactly, alpha included.
    f->intensityCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.5f);
    Frames(1);
    const Color e = f->m_FlickeringMaterial->GetColor(LightFlicker::k_EmissionColorID());
    EXPECT_NEAR(e.r, 0.3f, 1e-5f);
    EXPECT_NEAR(e.g, 0.6f, 1e-5f);
    EXPECT_NEAR(e.b, 0.9f, 1e-5f);
    EXPECT_NEAR(e.a, 1.0f, 1e-5f);
}

TEST_F(LightFlickerTest, CurveModeLoopsAfterTheLastKeyTakingTheOvershotValueOnTheJumpFrame) {
    LightFlicker* f = Flicker(LightFlicker::FlickerMode::AnimationCurve);
    // The curve runs from value 1 at 0 s to value 3 at 2 s.
    f->intensityCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f);
    Frames(7, 0.3);                             // 2.1 s: past the last key
    EXPECT_FLOAT_EQ(light->Intensity(), 3.0f);  // held beyond the last key
    // The timer goes back to 0 and drops the extra 0.1 s. The next 0.25 s therefore gives 1 + 0.25
    // * (3 - 1) / 2 = 1.25.
    EXPECT_FLOAT_EQ(f->m_Timer, 0.0f);
    Frames(1, 0.25);
    EXPECT_NEAR(light->Intensity(), 1.25f, 1e-4f);
}

TEST_F(LightFlickerTest, MissingPartsAreReportedOnceAndTheRestFlickers) {
    LightFlicker* noLight = Flicker(LightFlicker::FlickerMode::AnimationCurve);
    noLight->intensityCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.5f);
    noLight->flickeringLight = nullptr;
    // This torch has neither curve keys nor a renderer, so it accounts for two of the three
    // errors. Ten frames must not repeat any of them.
    LightFlicker* noKeys = Flicker(LightFlicker::FlickerMode::AnimationCurve);
    noKeys->flickeringRenderer = nullptr;
    Frames(10);
    EXPECT_EQ(log.Count(LogLevel::Error, "no light to flicker"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "the intensity curve has no keys"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no renderer"), 1);
    // The emission still follows the curve with no light present: 0.3 * 1.5 * 2 / 3 = 0.3.
    EXPECT_NEAR(noLight->m_FlickeringMaterial->GetColor("_EmissionColor").r, 0.3f, 1e-5f);
}

TEST_F(LightFlickerTest, AnAmbientOverrideRestoresWhatWasThereWhenItWasEnabled) {
    auto make = [&](const char* name, engine::AmbientMode mode, Color sky, bool revert) {
        GameObject* g = world->CreateGameObject(name);
        // Inactive while the fields are set, as the override applies them, and notes the old
        // settings, on being enabled.
        g->SetActive(false);
        auto* o = g->AddComponent<OverrideEnvironmentLightSettings>();
        o->ambientMode = mode;
        o->ambientSkyColor = sky;
        o->revertOnDisable = revert;
        return g;
    };
    // Sets a known starting state that differs from both overrides, so a restored value cannot be
    // mistaken for an applied one.
    engine::RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight);
    engine::RenderSettings::SetAmbientSkyColor(Color::Blue());
    GameObject* dark = make("Dark", engine::AmbientMode::Flat, Color::Black(), true);
    GameObject* keep = make("Keep", engine::AmbientMode::Custom, Color::Green(), false);
    dark->SetActive(true);
    EXPECT_EQ(engine::RenderSettings::GetAmbientMode(), engine::AmbientMode::Flat);
    EXPECT_EQ(engine::RenderSettings::AmbientSkyColor(), Color::Black());
    dark->SetActive(false);
    EXPECT_EQ(engine::RenderSettings::GetAmbientMode(), engine::AmbientMode::Trilight);
    EXPECT_EQ(engine::RenderSettings::AmbientSkyColor(), Color::Blue());
    // With revertOnDisable off, the settings stay in force after the object is switched off.
    keep->SetActive(true);
    keep->SetActive(false);
    EXPECT_EQ(engine::RenderSettings::GetAmbientMode(), engine::AmbientMode::Custom);
    EXPECT_EQ(engine::RenderSettings::AmbientSkyColor(), Color::Green());
}

}  // namespace

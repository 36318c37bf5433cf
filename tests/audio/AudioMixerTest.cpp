/*
 * Plays AudioSource components in a small world and checks the numbers the world's AudioMixer
 * writes. A test sets up sources, steps the world with Frames so that the change reaches the
 * mixer, then pulls output with Mix. Each Mix continues where the previous one ended, so the
 * frames already pulled decide which part of a clip comes next. The clips are synthetic (a
 * constant, a sine, a ramp), which lets the expected samples be worked out by hand.
 */
#include "support/WorldFixture.h"

#include "engine/audio/AudioClasses.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = AudioMixer::kSampleRate;

std::shared_ptr<AudioClip> Constant(float value, int frames, int rate = kRate) {
    return std::make_shared<AudioClip>("Constant", std::vector<float>(static_cast<std::size_t>(frames), value), 1,
                                       rate);
}

// `cycles` whole periods of a sine over `frames` frames: looped, it is one endless tone.
std::shared_ptr<AudioClip> Sine(int frames, int cycles, int rate) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] =
            0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles * i / frames));
    return std::make_shared<AudioClip>("Sine", std::move(s), 1, rate);
}

// A clip whose every frame tells where in the clip it is.
std::shared_ptr<AudioClip> Ramp(int frames) {
    // Frame i holds i / frames, so with 4800 frames a sample of 99 / 4800 can only be frame 99.
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i) / frames;
    return std::make_shared<AudioClip>("Ramp", std::move(s), 1, kRate);
}

}  // namespace

class AudioMixerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterAudioClasses();
    }

    AudioSource* Source(const char* name, std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto* s = world->CreateGameObject(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    // Looked up again on each call because many tests replace the world between cases, and the
    // mixer belongs to the world's device.
    AudioMixer& Mixer() { return *AudioDevice::Of(*world).Mixer(); }
    // Interleaved stereo.
    std::vector<float> Mix(std::size_t frames) {
        // Frame i has its left sample at 2 * i and its right one at 2 * i + 1. The fill of 123
        // lies far outside full scale, so a skipped sample fails the level checks.
        std::vector<float> out(frames * 2, 123.0f);  // never left unwritten
        Mixer().Mix(out.data(), frames);
        return out;
    }
};

TEST_F(AudioMixerTest, VolumeMuteAndOneShotScaleSetTheLevel) {
    struct Case {
        const char* name;
        float volume;
        bool mute;
        bool oneShot;
        float scale;
        float expected;
    };
    // The factors multiply: the one-shot row gives 0.8 * 0.5 * 0.5 = 0.2.
    const Case cases[] = {
        {"full volume", 1.0f, false, false, 1.0f, 0.8f},
        {"half volume mixes at half amplitude", 0.5f, false, false, 1.0f, 0.4f},
        {"a quarter", 0.25f, false, false, 1.0f, 0.2f},
        {"muted", 1.0f, true, false, 1.0f, 0.0f},
        {"one-shot at its own scale", 0.5f, false, true, 0.5f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case; otherwise the looping source of the case before would still add to
        // the sum.
        world.reset();
        world = std::make_unique<World>();
        AudioSource* s = Source("Speaker", Constant(0.8f, kRate), true);
        s->SetVolume(c.volume);
        s->SetMute(c.mute);
        if (c.oneShot)
            s->PlayOneShot(s->clip, c.scale);
        else
            s->Play();
        Frames(1);
        const auto out = Mix(256);
        // The check starts at sample 0, so a new voice must begin at its own level and not glide
        // up from silence.
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], c.expected, 1e-6) << "sample " << i;
    }
}

TEST_F(AudioMixerTest, SourcesSumAndClipAtFullScaleInFloatAnd16Bit) {
    struct Case {
        float a, b;
        float sum;
        std::int16_t pcm;
    };
    // The 16-bit value is the held sum times 32767: 0.7 gives 22936.9, so 22937. Full scale is
    // symmetric, which makes -1 come out as -32767.
    const Case cases[] = {
        {0.3f, 0.4f, 0.7f, 22937},
        {-0.2f, 0.5f, 0.3f, 9830},
        {0.8f, 0.8f, 1.0f, 32767},  // over full scale: held there, not wrapped round to negative
        {-0.8f, -0.8f, -1.0f, -32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        world.reset();
        world = std::make_unique<World>();
        Source("A", Constant(c.a, kRate))->Play();
        Source("B", Constant(c.b, kRate))->Play();
        Frames(1);
        const auto out = Mix(64);
        for (float v : out) ASSERT_NEAR(v, c.sum, 1e-6);
        std::vector<std::int16_t> pcm(128);
        // This takes the 64 frames after those Mix took; as the clips are constant and far longer,
        // the level is the same.
        Mixer().MixS16(pcm.data(), 64);
        for (std::int16_t v : pcm) ASSERT_NEAR(v, c.pcm, 1);
    }
}

TEST_F(AudioMixerTest, PausedSourceIsSilentAndResumesWhereItWas) {
    AudioSource* s = Source("Speaker", Ramp(4800));
    s->Play();
    Frames(1);
    // Uses up clip frames 0 to 99, which leaves frame 100 as the next one.
    auto out = Mix(100);
    EXPECT_NEAR(out[2 * 99], 99.0f / 4800, 1e-6);

    s->Pause();
    Frames(1);
    // These 100 frames of output pass while the clip's position stands still; if it moved on, the
    // resume below would read 200 / 4800.
    out = Mix(100);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(Mixer().ActiveVoices(), 0u);

    s->UnPause();
    Frames(1);
    out = Mix(1);
    EXPECT_NEAR(out[0], 100.0f / 4800, 1e-6);  // the very next frame of the clip
}

// A looping clip of whole cycles is one endless tone: the mix must match the
// tone sample for sample across every wrap, at any clip rate and pitch. A
// wrap that jumps (a lost fraction, a read past the end, a repeated frame)
// puts a step in the wave that this catches.
TEST_F(AudioMixerTest, LoopWrapsWithoutAClickAndPitchSetsTheRate) {
    struct Case {
        const char* name;
        int clipRate, clipFrames, cycles;
        float pitch;
    };
    const Case cases[] = {
        {"48 kHz clip", kRate, 480, 4, 1.0f},                 // wraps every 480 output frames
        {"22.05 kHz clip resampled", 22050, 2205, 40, 1.0f},  // 400 Hz, the wrap between output frames
        {"pitch 2 plays twice as fast", kRate, 480, 4, 2.0f},
        {"pitch 1.37", 22050, 2205, 40, 1.37f},
        {"backwards", kRate, 480, 4, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<World>();
        AudioSource* s = Source("Speaker", Sine(c.clipFrames, c.cycles, c.clipRate), true);
        s->SetPitch(c.pitch);
        s->Play();
        Frames(1);
        // The 22.05 kHz clip lasts 0.1 s, which is 4800 output frames at 48 kHz. A mix shorter
        // than that would never reach its wrap.
        const auto out = Mix(5000);
        // Cycles per clip frame times the clip's rate and the pitch: 40 * 22050 / 2205 = 400 Hz,
        // or 548 Hz at pitch 1.37. A negative pitch gives a negative frequency, whose sine is the
        // clip read backwards from frame 0.
        const double hz = static_cast<double>(c.cycles) * c.clipRate / c.clipFrames * c.pitch;
        double worst = 0.0;
        for (std::size_t i = 0; i < 5000; ++i) {
            const double expected = 0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate);
            worst = std::max(worst, std::fabs(out[2 * i] - expected));
            ASSERT_EQ(out[2 * i], out[2 * i + 1]);  // a mono clip plays the same on both sides
        }
        // At 400 Hz the tone moves by up to 0.5 * 2 * pi * 400 / 48000 = 0.026 per output frame,
        // so being one frame off goes well past this limit, while small resampling errors stay
        // under it.
        EXPECT_LT(worst, 0.003) << "the mix leaves the tone somewhere";
    }
}

TEST_F(AudioMixerTest, PitchTwoEndsAClipInHalfTheTime) {
    AudioSource* s = Source("Speaker", Constant(0.5f, 4800));
    s->SetPitch(2.0f);
    s->Play();
    Frames(1);
    const auto out = Mix(4800);
    // Two clip frames go into each output frame, so 4800 of them last 2400: index 2399 still
    // sounds at full level and 2400 is silent.
    EXPECT_EQ(out[2 * 2399], 0.5f);
    EXPECT_EQ(out[2 * 2400], 0.0f);
    // The ended voice is dropped within Mix itself, with no world step in between.
    EXPECT_EQ(Mixer().ActiveVoices(), 0u);
}

TEST_F(AudioMixerTest, VolumeChangeGlidesRatherThanSteps) {
    AudioSource* s = Source("Speaker", Constant(1.0f, kRate), true);
    s->Play();
    Frames(1);
    // Lets the voice sound at full level first, so the new volume has an old level to glide from.
    Mix(10);
    s->SetVolume(0.5f);
    Frames(1);
    const auto out = Mix(AudioMixer::kGlideFrames + 10);
    EXPECT_GT(out[0], 0.99f);
    for (int i = 1; i < AudioMixer::kGlideFrames + 10; ++i) {
        ASSERT_LE(out[2 * i], out[2 * (i - 1)]);
        // A straight glide from 1 to 0.5 falls by 0.5 / kGlideFrames per frame; the small extra
        // allows for float rounding.
        ASSERT_LT(out[2 * (i - 1)] - out[2 * i], 0.5f / AudioMixer::kGlideFrames + 1e-6);
    }
    EXPECT_FLOAT_EQ(out[2 * (AudioMixer::kGlideFrames + 9)], 0.5f);
}

TEST_F(AudioMixerTest, SpatialSourceFadesWithDistanceAndLeansToItsSide) {
    struct Case {
        const char* name;
        float blend;
        glm::vec3 at;  // the listener at the origin, its right along +x
        bool listener;
        float left, right;
    };
    // Distance gain is 1 / distance, held at 1 inside the near distance. The blend mixes it with
    // the flat level: half spatial at 4 gives (1 + 0.25) / 2 = 0.625. At 2 to one side the near
    // ear gets 0.5 and the far ear 0.3 of that, 0.15.
    const Case cases[] = {
        {"at the near distance", 1.0f, {0, 0, 1}, true, 1.0f, 1.0f},
        {"twice as far: half", 1.0f, {0, 0, 2}, true, 0.5f, 0.5f},
        {"four times as far: a quarter", 1.0f, {0, 0, 4}, true, 0.25f, 0.25f},
        {"inside the near distance: full", 1.0f, {0, 0, 0.5f}, true, 1.0f, 1.0f},
        {"flat source: distance does not count", 0.0f, {0, 0, 4}, true, 1.0f, 1.0f},
        {"half spatial: halfway", 0.5f, {0, 0, 4}, true, 0.625f, 0.625f},
        {"no listener: plays flat", 1.0f, {0, 0, 4}, false, 1.0f, 1.0f},
        {"to the right: the left ear hears less", 1.0f, {2, 0, 0}, true, 0.15f, 0.5f},
        {"to the left", 1.0f, {-2, 0, 0}, true, 0.5f, 0.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<World>();
        if (c.listener) world->CreateGameObject("Camera")->AddComponent<AudioListener>();
        AudioSource* s = Source("Speaker", Constant(1.0f, kRate), true);
        s->transform()->SetPosition(c.at);
        s->SetSpatialBlend(c.blend);
        s->Play();
        Frames(1);
        const auto out = Mix(16);
        // Samples 30 and 31 are the left and right of the last of the 16 frames.
        EXPECT_NEAR(out[30], c.left, 1e-5);
        EXPECT_NEAR(out[31], c.right, 1e-5);
    }
}

TEST_F(AudioMixerTest, MovingSpatialSourceFadesOutAsItGoes) {
    world->CreateGameObject("Camera")->AddComponent<AudioListener>();
    AudioSource* s = Source("Speaker", Constant(1.0f, kRate), true);
    s->SetSpatialBlend(1.0f);
    s->Play();
    // Starts above any level the mix can reach, so the first comparison passes.
    float last = 2.0f;
    for (float z : {1.0f, 3.0f, 9.0f, 27.0f}) {
        s->transform()->SetPosition({0, 0, z});
        Frames(1);
        // One frame more than the glide, so the last frame has settled at the new distance's
        // level.
        const auto out = Mix(AudioMixer::kGlideFrames + 1);
        const float now = out.back();
        EXPECT_NEAR(now, 1.0f / z, 1e-5);
        EXPECT_LT(now, last);
        last = now;
    }
}

TEST_F(AudioMixerTest, StoppedEndedAndGoneSourcesFallSilent) {
    AudioSource* music = Source("Music", Constant(0.5f, kRate), true);
    AudioSource* click = Source("Click", Constant(0.25f, 4800));
    music->Play();
    click->Play();
    Frames(1);
    auto out = Mix(5000);
    EXPECT_FLOAT_EQ(out[2 * 4799], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 4800], 0.5f);  // the click ran out; the music goes on

    music->Stop();
    Frames(1);
    out = Mix(10);
    // Zero from the first sample on: a stop cuts the sound at once, unlike a volume change.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));

    // An output holds the mixer past the world; the world's end silences it.
    music->Play();
    Frames(1);
    // Holding the shared pointer keeps the mixer alive through the reset; a plain reference could
    // be left dangling.
    std::shared_ptr<AudioMixer> kept = AudioDevice::Of(*world).Mixer();
    world.reset();
    // Filled with 1 so that the silence must have been written by the mixer.
    std::vector<float> after(20, 1.0f);
    kept->Mix(after.data(), 10);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.0f; }));
    // Gives the fixture a world again before the test ends.
    world = std::make_unique<World>();
}

TEST_F(AudioMixerTest, ClipsKnownOnlyByTheirLengthAreSilent) {
    auto* s = Source("Speaker", std::make_shared<AudioClip>("Hum", 2.0f), true);
    s->Play();
    Frames(1);
    const auto out = Mix(32);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    // Whether a source counts as playing does not depend on its clip having samples.
    EXPECT_TRUE(s->IsPlaying());
}

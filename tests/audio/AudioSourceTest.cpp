/*
 * Plays one AudioSource at a time in a real World and checks it two ways: by its own state and by
 * the events that the world's AudioDevice has recorded. Most tests build a source with MakeSource,
 * call it directly, move time on with Frames and compare the result with numbers worked out by
 * hand. The event list is part of the result, so calls that should have no effect are checked by
 * finding no extra event. The last two tests start from JSON content instead and check how clips
 * reach a source through the catalogue, and how bad entries are reported.
 */
#include "support/WorldFixture.h"

#include "engine/audio/AudioClasses.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ContentError.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Starts its source from inside a frame, on its first update.
class PlaysOnFirstUpdate : public Component {
    ENGINE_COMPONENT(PlaysOnFirstUpdate, Component)
public:
    Ref<AudioSource> source;
    bool done = false;
    void Update() override {
        // A second Play would put the position back to 0, so without the flag the clip would never
        // get past its first frame.
        if (done) return;
        done = true;
        source->Play();
    }
};

// Reduces the recorded events to their kinds, in order, so that a test can compare a whole
// sequence at once. A missing, extra or swapped event then fails the same check.
std::vector<AudioEventKind> Kinds(const AudioDevice& device) {
    std::vector<AudioEventKind> out;
    for (const auto& e : device.Events()) out.push_back(e.kind);
    return out;
}

}  // namespace

class AudioSourceTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterAudioClasses();
    }
    void TearDown() override {
        // The verbose switch is static and outlives the world, so it is turned off here even when
        // a test ends early on a failed ASSERT.
        AudioDevice::SetVerbose(false);
        WorldTest::TearDown();
    }

    // The clip is always called "Tune", the name the tests count events by. The fields are set
    // directly, without SetClip. The returned pointer belongs to the current world and must not be
    // used after world.reset().
    AudioSource* MakeSource(const char* name, float clipLength, bool loop = false) {
        auto* s = world->CreateGameObject(name)->AddComponent<AudioSource>();
        s->clip = std::make_shared<AudioClip>("Tune", clipLength);
        s->loop = loop;
        return s;
    }
    AudioDevice& Device() { return AudioDevice::Of(*world); }
};

TEST_F(AudioSourceTest, PositionFollowsRealTimeTimesPitchAndEndsAtTheClipLength) {
    struct Case {
        float pitch, timeScale, length;
        bool loop;
        float expectedTime;
        bool expectedPlaying;
        int expectedEnds;
    };
    // Five frames of 0.1 s make 0.5 s of real time, which is then multiplied by the pitch: 2.0
    // gives 1.0. A looping 0.3 s clip wraps to 0.5 - 0.3 = 0.2. Played backwards it reaches -0.5,
    // and adding 0.3 twice gives 0.1. Wrapping records no End event; only the clip that runs out
    // without looping does.
    const Case cases[] = {
        {1.0f, 1.0f, 10.0f, false, 0.5f, true, 0},
        {2.0f, 1.0f, 10.0f, false, 1.0f, true, 0},
        {1.0f, 0.5f, 10.0f, false, 0.5f, true, 0},  // slow motion does not slow the sound
        {1.0f, 0.0f, 10.0f, false, 0.5f, true, 0},  // a paused game keeps its music going
        {1.0f, 1.0f, 0.3f, false, 0.0f, false, 1},  // ran out: stopped, back at the start
        {1.0f, 1.0f, 0.3f, true, 0.2f, true, 0},    // wrapped round
        {-1.0f, 1.0f, 0.3f, true, 0.1f, true, 0},   // backwards, wrapped from the start to the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " scale " + std::to_string(c.timeScale) + " length " +
                     std::to_string(c.length) + (c.loop ? " loop" : ""));
        world.reset();  // the old world goes first, so the new one is current
        world = std::make_unique<World>();
        AudioSource* s = MakeSource("Speaker", c.length, c.loop);
        s->pitch = c.pitch;
        world->TimeData().timeScale = c.timeScale;
        s->Play();
        // Play was called between frames, so all five frames count. Started from inside an Update,
        // the clip would miss the first one, as the next test shows.
        Frames(5, 0.1);
        EXPECT_NEAR(s->Time(), c.expectedTime, 1e-4);
        EXPECT_EQ(s->IsPlaying(), c.expectedPlaying);
        EXPECT_EQ(Device().Count(AudioEventKind::End, "Tune"), c.expectedEnds);
    }
}

TEST_F(AudioSourceTest, ClipStartedDuringAFrameBeginsMovingOnTheNextFrame) {
    AudioSource* s = MakeSource("Speaker", 10.0f);
    auto* starter = s->gameObject()->AddComponent<PlaysOnFirstUpdate>();
    starter->source = s;
    // Play runs during this frame's Update, and the frame's own 0.1 s is not added to the clip, so
    // the position is still 0 afterwards. The second frame is the first to move it.
    Frames(1, 0.1);
    ASSERT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
    Frames(1, 0.1);
    EXPECT_NEAR(s->Time(), 0.1f, 1e-5);
    const AudioEvent& e = Device().Events().at(0);
    EXPECT_EQ(e.kind, AudioEventKind::Play);
    // The event carries the frame in which Play was called, whose clock already reads 0.1 during
    // Update.
    EXPECT_EQ(e.frame, 1u);
    EXPECT_NEAR(e.time, 0.1, 1e-9);
    EXPECT_EQ(e.source, Ref<AudioSource>(s));
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheirOwnVolumeAndRunToTheirEnd) {
    AudioSource* s = MakeSource("Speaker", 10.0f, true);
    s->volume = 0.8f;
    auto click = std::make_shared<AudioClip>("Click", 0.25f);
    s->Play();
    s->PlayOneShot(click, 0.5f);
    Frames(1, 0.1);
    s->PlayOneShot(click, 0.5f);
    EXPECT_EQ(s->OneShotCount(), 2);
    EXPECT_TRUE(s->IsPlaying());
    ASSERT_EQ(Device().Count(AudioEventKind::OneShot, "Click"), 2);
    // The recorded volume is the source's volume times the one-shot's own: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Device().Events().back().volume, 0.4f);

    Frames(2, 0.1);  // the first is 0.3 s in and gone, the second 0.2 s
    EXPECT_EQ(s->OneShotCount(), 1);
    // The second click is now 0.3 s in, past its 0.25 s length.
    Frames(1, 0.1);
    EXPECT_EQ(s->OneShotCount(), 0);
    EXPECT_TRUE(s->IsPlaying());  // the main clip never noticed

    // One-shots alone do not make the source "playing", and Stop ends them too.
    s->Stop();
    s->PlayOneShot(click);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->OneShotCount(), 1);
    s->Stop();
    EXPECT_EQ(s->OneShotCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayRestartsFromTheBeginning) {
    AudioSource* s = MakeSource("Speaker", 10.0f);
    s->Play();
    Frames(2, 0.1);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // The three paused frames add nothing, so the position stays at the 0.2 s reached before
    // Pause. UnPause carries on from there, and one more frame gives 0.3.
    Frames(3, 0.1);
    EXPECT_NEAR(s->Time(), 0.2f, 1e-5);
    s->UnPause();
    Frames(1, 0.1);
    EXPECT_NEAR(s->Time(), 0.3f, 1e-5);
    s->Play();
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
    s->Stop();
    s->Stop();  // nothing sounds: nothing to record
    EXPECT_FALSE(s->IsPlaying());
    // Play on a source that is already playing records another Play with no Stop before it.
    EXPECT_EQ(Kinds(Device()), (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::Pause,
                                                            AudioEventKind::UnPause, AudioEventKind::Play,
                                                            AudioEventKind::Stop}));
}

TEST_F(AudioSourceTest, OnlyAnEnabledSourcePlaysAndDisablingItStopsIt) {
    AudioSource* s = MakeSource("Speaker", 10.0f);
    s->gameObject()->SetActive(false);
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->IsPlaying());
    // One warning comes from Play and one from PlayOneShot. Both requests are refused before the
    // device records anything.
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled audio source"), 2);
    EXPECT_TRUE(Device().Events().empty());

    s->gameObject()->SetActive(true);
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Device().Count(AudioEventKind::Stop, "Tune"), 1);

    // Play-on-awake starts the clip each time the source is enabled.
    s->playOnAwake = true;
    s->SetEnabled(true);
    EXPECT_TRUE(s->IsPlaying());
    // One Play from the direct call and one from enabling. The refused call at the start is not
    // counted.
    EXPECT_EQ(Device().Count(AudioEventKind::Play, "Tune"), 2);
}

TEST_F(AudioSourceTest, ChangingTheClipOfAPlayingSourceStopsIt) {
    AudioSource* s = MakeSource("Speaker", 10.0f);
    s->Play();
    Frames(1, 0.1);
    auto other = std::make_shared<AudioClip>("Other", 5.0f);
    s->SetClip(other);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
    // The Stop event names the clip that was playing, not the one that replaces it.
    EXPECT_EQ(Device().Count(AudioEventKind::Stop, "Tune"), 1);
    s->SetClip(other);  // the same clip again changes nothing
    EXPECT_EQ(Device().Events().size(), 2u);
}

TEST_F(AudioSourceTest, DestroyedSourceDropsOutOfTheDevice) {
    AudioSource* s = MakeSource("Speaker", 10.0f);
    s->Play();
    Frames(1);
    EXPECT_EQ(Device().SoundingCount(), 1u);
    Object::Destroy(s->gameObject());
    Frames(2);
    EXPECT_EQ(Device().SoundingCount(), 0u);
    // The event can still be read once the object is gone, which is why the path is compared here
    // and not the source.
    EXPECT_EQ(Device().Events().back().kind, AudioEventKind::Stop);
    EXPECT_EQ(Device().Events().back().sourcePath, "Speaker");
}

TEST_F(AudioSourceTest, VerboseDeviceWritesEachEventToTheLog) {
    AudioSource* s = MakeSource("Speaker", 10.0f, true);
    s->volume = 0.5f;
    s->Play();
    EXPECT_EQ(log.Count(LogLevel::Debug, "[audio]"), 0);
    AudioDevice::SetVerbose(true);
    s->Play();
    // Changed between the two calls, so only the Stop line says "muted". The volume in that line
    // stays 0.50 because muting does not alter it.
    s->mute = true;
    s->Stop();
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "[audio] Play Tune on Speaker (volume 0.50, pitch 1.00, loop)"));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "[audio] Stop Tune on Speaker (volume 0.50, pitch 1.00, loop, muted)"));
}

TEST_F(AudioSourceTest, SceneDataNamesClipsFromTheCatalogue) {
    WriteContent({
        {"build.json", R"({"scenes": ["S"]})"},
        {"assets/audio.json", R"({"clips": {"Theme": {"length": 62.5}}})"},
        {"scenes/S.json", R"({"objects": [{"id": "a", "name": "Music", "components": [
            {"type": "AudioSource", "fields": {"clip": {"asset": "Theme"}, "volume": 0.25, "pitch": 1.5,
                                                 "loop": true, "mute": true, "playOnAwake": true}}]}]})"},
    });
    // The content must be open before the scene loads, since the scene refers to its clip only by
    // the catalogue name "Theme".
    OpenContent();
    world->Scenes().LoadNow("S", LoadSceneMode::Single);
    auto* s = world->FindByName("Music")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->Clip(), nullptr);
    EXPECT_EQ(s->Clip()->Name(), "Theme");
    EXPECT_FLOAT_EQ(s->Clip()->Length(), 62.5f);
    EXPECT_FLOAT_EQ(s->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(s->Pitch(), 1.5f);
    EXPECT_TRUE(s->Loop());
    EXPECT_TRUE(s->Mute());
    // No frame has run since LoadNow, so play-on-awake takes effect during the load itself.
    EXPECT_TRUE(s->IsPlaying());  // played on awake
}

TEST_F(AudioSourceTest, BadClipEntriesAreContentErrors) {
    struct Case {
        const char* entry;
        const char* message;
    };
    // Each row breaks one rule of a clip entry. 1e39 is a valid double but lies above the largest
    // float, about 3.4e38, so it is refused instead of becoming infinity.
    const Case cases[] = {
        {R"({"length": 0})", "must be more than 0 seconds"},
        {R"({"length": "long"})", "\"length\": expected a number, got a string"},
        {R"({"length": 1e39})", "\"length\": must fit a float, got 1e+39"},
        {R"({})", "needs a \"length\""},
        {R"({"length": 1, "loop": true})", "unknown member \"loop\""},
        {R"(3)", "expected {\"length\": seconds}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        world.reset();  // the old world goes first, so the new one is current
        world = std::make_unique<World>();
        WriteContent({{"assets/audio.json", std::string(R"({"clips": {"Bad": )") + c.entry + "}}"}});
        // Caught by hand because two parts of the message matter: which clip is wrong and why.
        // ADD_FAILURE is reached only when Open accepts the bad entry.
        try {
            world->Assets().Open(contentDir);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("clips \"Bad\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

/*
 * Drives a director through manual evaluation, play, loop, stop and scene loading, and reads the
 * results from the shared probe record. Most tests use the same two-track timeline, advance the
 * world by frames of known length and compare times, weights, bindings and teardown lists. Calls
 * made from inside a mixer's frame check that the graph can be stopped or replaced while it is
 * being evaluated. Faults are looked for in the log or, for scene data, in the exception thrown by
 * the load.
 */
#include "SequencerFixture.h"

#include "engine/core/Time.h"
#include "engine/scene/ContentError.h"

#include <cmath>

using namespace engine;
using namespace sequencer_test;

namespace {

// Track 0: "a" easing in, cross-fading into "b" over [1.5, 2], "b" easing
// out; track 1: "c" from 1 to 2. Three seconds long.
const char* const kTwoTracks = R"({"tracks": [
    {"name": "Main", "kind": "ProbeTrack", "fields": {"id": 0}, "clips": [
        {"start": 0, "duration": 2, "easeIn": 0.5, "fields": {"label": "a"}},
        {"start": 1.5, "duration": 1.5, "easeOut": 0.5, "fields": {"label": "b"}}]},
    {"name": "Side", "kind": "ProbeTrack", "fields": {"id": 1}, "clips": [
        {"start": 1, "duration": 1, "fields": {"label": "c"}}]}]})";

// Expected teardown lists: mixers in track order, clips in track order and then by start.
// Comparing whole vectors checks order and count together, so a hook called twice would fail as
// well.
const std::vector<int> kBothMixers{0, 1};
const std::vector<std::string> kEveryClip{"a", "b", "c"};

}  // namespace

class TimelineDirectorTest : public SequencerTest {};

TEST_F(TimelineDirectorTest, ClipWeightsEaseInAndOutAndCrossFadeOverTheOverlap) {
    TimelineDirector* d = MakeDirector(MakeTimeline(kTwoTracks));
    struct Case {
        double time;
        float a, b;
    } cases[] = {
        {0.0, 0.0f, 0.0f}, {0.25, 0.5f, 0.0f}, {1.0, 1.0f, 0.0f}, {1.65, 0.7f, 0.3f},
        {2.0, 0.0f, 1.0f}, {2.75, 0.0f, 0.5f}, {3.0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Probe().mixerFrames.clear();
        // The director is never played here: setting the time and evaluating is enough to run
        // every mixer once at exactly that time.
        d->SetTime(c.time);
        d->Evaluate();
        std::vector<ProbeFrame> frames = FramesOf(0);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_DOUBLE_EQ(frames[0].time, c.time);
        ASSERT_EQ(frames[0].weights.size(), 2u);
        EXPECT_NEAR(frames[0].weights[0], c.a, 1e-5f);
        EXPECT_NEAR(frames[0].weights[1], c.b, 1e-5f);
        EXPECT_EQ(frames[0].labels, (std::vector<std::string>{"a", "b"})) << "inputs in clip order";
    }
    // Only clips with weight run their own behaviour: at 1.65 "a", "b" and "c"; at 0 none.
    Probe().clipFrames.clear();
    d->SetTime(1.65);
    d->Evaluate();
    // "c" covers [1, 2] without any ease, so it has full weight at 1.65 and joins the two clips
    // that are fading.
    EXPECT_EQ(Probe().clipFrames, kEveryClip);
    Probe().clipFrames.clear();
    // "a" has started at 0, but its ease-in still gives it a weight of 0; "b" and "c" have not
    // begun.
    d->SetTime(0.0);
    d->Evaluate();
    EXPECT_TRUE(Probe().clipFrames.empty());
}

TEST_F(TimelineDirectorTest, PlayingMovesTheTimeByScaledFrameTimeAndStopsAtTheEnd) {
    TimelineDirector* d = MakeDirector(MakeTimeline(kTwoTracks));
    d->Play();
    EXPECT_TRUE(d->IsPlaying());
    ASSERT_TRUE(d->Graph());
    // The first frame after Play evaluates without advancing, so the opening moment is shown. Time
    // starts to move with the second frame, which is why 0.1 is expected only after two.
    Frames(1, 0.1);
    ASSERT_EQ(FramesOf(0).size(), 1u);
    EXPECT_DOUBLE_EQ(FramesOf(0)[0].time, 0.0) << "the first evaluation is at the start";
    EXPECT_EQ(FramesOf(0)[0].deltaTime, 0.0f);
    Frames(1, 0.1);
    EXPECT_NEAR(d->Time(), 0.1, 1e-6);
    EXPECT_NEAR(FramesOf(0).back().deltaTime, 0.1f, 1e-6f);

    Time::SetTimeScale(0.0f);
    Frames(5, 0.1);
    EXPECT_NEAR(d->Time(), 0.1, 1e-6) << "a time scale of 0 holds the cut-scene";
    Time::SetTimeScale(0.5f);
    // Two frames of 0.1 at half speed add 2 * 0.1 * 0.5 = 0.1, taking the time from 0.1 to 0.2.
    Frames(2, 0.1);
    EXPECT_NEAR(d->Time(), 0.2, 1e-6);
    // The scale is set through a static call and not on this director, so it goes back to 1 before
    // the remaining frames are counted.
    Time::SetTimeScale(1.0f);

    int frames = 0;
    // The limit of 100 keeps a director that never stops from hanging the test run.
    while (d->IsPlaying() && frames < 100) {
        Frames(1, 0.1);
        ++frames;
    }
    EXPECT_FALSE(d->IsPlaying());
    // From 0.2 to 3.0 at 0.1 a frame is 28 frames; one either way is allowed because the summed
    // steps are rounded.
    EXPECT_NEAR(frames, 28, 1) << "about 2.8 s were left";
    // Reaching the end has the same result as a stop: the time is back at 0 and the graph is gone.
    EXPECT_EQ(d->Time(), 0.0);
    EXPECT_FALSE(d->Graph());
    EXPECT_LT(FramesOf(0).back().time, 3.0) << "the end itself is not evaluated";
    EXPECT_EQ(Probe().mixerTeardowns, kBothMixers);
    EXPECT_EQ(Probe().clipTeardowns, kEveryClip);
}

TEST_F(TimelineDirectorTest, ALoopingDirectorPlaysOnFromTheStartWithTheSameGraph) {
    TimelineDirector* d = MakeDirector(MakeTimeline(kTwoTracks));
    d->wrapMode = TimelineWrapMode::Loop;
    d->Play();
    const TimelineGraph* graph = d->Graph();
    Frames(1, 0.25);
    // The frame before this one evaluates at 0, so only these 13 count: 13 * 0.25 = 3.25, and less
    // the length of 3 that leaves 0.25.
    Frames(13, 0.25);  // 3.25 s
    EXPECT_TRUE(d->IsPlaying());
    // The same pointer and an empty teardown list together show that wrapping round did not
    // rebuild the graph.
    EXPECT_EQ(d->Graph(), graph);
    EXPECT_NEAR(d->Time(), 0.25, 1e-6);
    EXPECT_TRUE(Probe().mixerTeardowns.empty());
}

// Each case ends a playing director in a different way and must give the same two teardown lists.
// The cause may destroy the director, so everything after it goes through a handle and not the raw
// pointer.
TEST_F(TimelineDirectorTest, EveryWayTheGraphGoesCallsEachTeardownHookOnce) {
    auto other = MakeTimeline(R"({"tracks": []})");
    struct Case {
        const char* what;
        std::function<void(TimelineDirector&)> cause;
    } cases[] = {
        {"stop", [](TimelineDirector& d) { d.Stop(); }},
        {"the end", [this](TimelineDirector&) { Frames(40, 0.1); }},
        {"another timeline", [&](TimelineDirector& d) { d.SetTimeline(other); }},
        {"the timeline field swapped",
         [&, this](TimelineDirector& d) {
             // Writing the field bypasses SetTimeline, so the director can notice the swap only
             // when it next runs, hence the frame that follows.
             d.timeline = other;
             Frames(1);
         }},
        {"disabled", [](TimelineDirector& d) { d.SetEnabled(false); }},
        {"deactivated", [](TimelineDirector& d) { d.gameObject()->SetActive(false); }},
        {"destroyed",
         [this](TimelineDirector& d) {
             world->Destroy(d.gameObject());
             Frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe().Clear();
        TimelineDirector* d = MakeDirector(MakeTimeline(kTwoTracks));
        Ref<TimelineDirector> handle(d);
        d->Play();
        Frames(3);
        // Shows that playing alone tears nothing down, so whatever is recorded below comes from
        // the cause.
        ASSERT_TRUE(Probe().mixerTeardowns.empty());
        c.cause(*d);
        EXPECT_EQ(Probe().mixerTeardowns, kBothMixers);
        EXPECT_EQ(Probe().clipTeardowns, kEveryClip);
        // Null once the director has been destroyed. In the other cases it is still there, and
        // stopping it again must have no further effect.
        if (TimelineDirector* live = handle.Get()) {
            EXPECT_FALSE(live->IsPlaying());
            EXPECT_FALSE(live->Graph());
            live->Stop();
            Frames(2);
        }
        EXPECT_EQ(Probe().mixerTeardowns.size(), 2u) << "never a second time";
        // Removes a director that survived its case, so that it does not linger in the world while
        // the next case runs.
        if (TimelineDirector* live = handle.Get()) world->Destroy(live->gameObject());
        Frames(1);
    }
}

TEST_F(TimelineDirectorTest, BindingsPerOutputAreReadClearedAndSetAndReachTheMixersNextFrame) {
    // Only track 0 has an entry in the scene's bindings; track 1 is left out and must read as
    // null, without an error.
    WriteContent({{"build.json", R"({"scenes": ["Cut"]})"},
                  {"assets/cuts.json", std::string(R"({"timelines": {"Two": )") + kTwoTracks + "}}"},
                  {"scenes/Cut.json", R"({"objects": [
                      {"id": "a", "name": "A", "components": [{"type": "ProbeTarget"}]},
                      {"id": "b", "name": "B", "components": [{"type": "ProbeTarget"}]},
                      {"id": "director", "name": "Director", "components": [{"type": "TimelineDirector", "fields": {
                          "timeline": {"asset": "Two"}, "playOnAwake": true,
                          "bindings": [{"track": 0, "target": {"ref": "a", "component": "ProbeTarget"}}]}}]}]})"}});
    OpenContent();
    world->Scenes().LoadNow("Cut", LoadSceneMode::Single);
    auto* d = world->FindFirstObjectOfType<TimelineDirector>();
    ASSERT_TRUE(d);
    // Checked before any frame has run, so loading the scene is enough to start a director with
    // "playOnAwake".
    EXPECT_TRUE(d->IsPlaying()) << "plays on awake";
    auto* a = world->FindByName("A")->GetComponent<ProbeTarget>();
    auto* b = world->FindByName("B")->GetComponent<ProbeTarget>();
    const TimelineTrack* main = d->CurrentTimeline()->Tracks()[0].get();
    const TimelineTrack* side = d->CurrentTimeline()->Tracks()[1].get();

    Frames(1);
    EXPECT_EQ(FramesOf(0).back().binding, a);
    EXPECT_EQ(FramesOf(1).back().binding, nullptr);
    EXPECT_EQ(d->GetBinding(main), a);
    EXPECT_EQ(d->GetBinding(side), nullptr);

    // Both changes are made while the graph is playing. The getters show them at once and the
    // mixers with the next frame, without a restart.
    d->SetBinding(side, b);
    d->ClearBinding(main);
    EXPECT_EQ(d->GetBinding(side), b);
    EXPECT_EQ(d->GetBinding(main), nullptr);
    Frames(1);
    EXPECT_EQ(FramesOf(0).back().binding, nullptr);
    EXPECT_EQ(FramesOf(1).back().binding, b);

    // A destroyed target reads as none.
    world->Destroy(b->gameObject());
    // The destroyed target is looked at only after a frame has passed, first through the director
    // and then, a frame later, through what the mixer receives.
    Frames(1);
    EXPECT_EQ(d->GetBinding(side), nullptr);
    Frames(1);
    EXPECT_EQ(FramesOf(1).back().binding, nullptr);

    // A track of another timeline is not this director's to bind.
    auto foreign = MakeTimeline(kTwoTracks);
    // The foreign timeline comes from the same JSON, so this track has the same name and index as
    // "Main". Refusing it shows that tracks are matched by identity, and "Main" staying unbound
    // shows that the target did not land on index 0 instead.
    d->SetBinding(foreign->Tracks()[0].get(), a);
    EXPECT_EQ(d->GetBinding(foreign->Tracks()[0].get()), nullptr);
    EXPECT_EQ(d->GetBinding(main), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not one of this director's timeline"));

    // A new timeline starts unbound.
    d->SetBinding(main, a);
    d->SetTimeline(foreign);
    EXPECT_TRUE(d->bindings.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The timeline has tracks 0 and 1, so index 2 is just out of range. A null target is not itself a
// fault, which leaves the repeated track as the only thing wrong in the second case. The third
// names an object without a component, while its track binds a ProbeTarget.
TEST_F(TimelineDirectorTest, BadBindingsInSceneDataFailTheLoadNamingTheBinding) {
    struct Case {
        const char* bindings;
        const char* fault;
    } cases[] = {
        {R"([{"track": 2, "target": null}])", "binding 0: track 2 is not a track of timeline \"Two\" (it has 2)"},
        {R"([{"track": 1, "target": null}, {"track": 1, "target": null}])", "binding 1: track 1 is bound twice"},
        {R"([{"track": 0, "target": {"ref": "a"}}])",
         "binding 0: track 0 (\"Main\") binds a ProbeTarget; name it with {\"ref\": \"id\", \"component\": "
         "\"ProbeTarget\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bindings);
        WriteContent({{"build.json", R"({"scenes": ["Cut"]})"},
                      {"assets/cuts.json", std::string(R"({"timelines": {"Two": )") + kTwoTracks + "}}"},
                      {"scenes/Cut.json", std::string(R"({"objects": [
                          {"id": "a", "name": "A", "components": [{"type": "ProbeTarget"}]},
                          {"id": "director", "name": "Director", "components": [{"type": "TimelineDirector", "fields": {
                              "timeline": {"asset": "Two"}, "bindings": )") +
                                              c.bindings + "}}]}]}"}});
        // Every case gets its own world, so nothing left by a failed load can affect the next one.
        // The assets are opened before the scene, which refers to the timeline by name.
        World fresh;
        fresh.Assets().Open(contentDir);
        fresh.Scenes().OpenBuildList(contentDir);
        try {
            fresh.Scenes().LoadNow("Cut", LoadSceneMode::Single);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("object \"Director\": component TimelineDirector"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}

// The failing mixer sits on the first track on purpose: the second can record its three frames
// only if the exception is contained per track.
TEST_F(TimelineDirectorTest, AFailingMixerIsAnErrorLineAndTheOtherTracksStillPlay) {
    TimelineDirector* d = MakeDirector(MakeTimeline(R"({"tracks": [
        {"name": "Bad", "kind": "ProbeTrack", "fields": {"id": 0, "throws": true}, "clips": [{"start": 0, "duration": 2}]},
        {"name": "Good", "kind": "ProbeTrack", "fields": {"id": 1}, "clips": [{"start": 0, "duration": 2}]}]})"));
    d->Play();
    Frames(3);
    EXPECT_EQ(FramesOf(1).size(), 3u);
    // One line for each of the three frames: the mixer is called again after a failure and is not
    // switched off.
    EXPECT_EQ(log.Count(LogLevel::Error, "probe mixer failed"), 3);
    EXPECT_TRUE(d->IsPlaying());
}

TEST_F(TimelineDirectorTest, ABehaviourStoppingItsDirectorEndsTheFrameAndTheGraphGoesOnce) {
    TimelineDirector* d = MakeDirector(MakeTimeline(kTwoTracks));
    d->Play();
    Frames(2);
    Probe().mixerFrames.clear();
    Probe().onMixerFrame = [&](int track) {
        // Stopping from track 0 leaves track 1 still to come in the same frame, so an empty list
        // for track 1 shows that the evaluation broke off.
        if (track == 0) d->Stop();
    };
    Frames(1);
    EXPECT_EQ(FramesOf(1).size(), 0u) << "the tracks after it are not evaluated";
    EXPECT_FALSE(d->IsPlaying());
    EXPECT_FALSE(d->Graph());
    // The graph was in use when it was stopped, yet each mixer is torn down exactly once.
    EXPECT_EQ(Probe().mixerTeardowns, kBothMixers);

    // Stopped and played again from inside: the old graph goes and a fresh one plays from the start.
    Probe().onMixerFrame = nullptr;
    d->Play();
    Frames(1);
    Probe().onMixerFrame = [&](int track) {
        if (track != 0) return;
        Probe().onMixerFrame = nullptr;
        d->Stop();
        d->Play();
    };
    // Drops the teardowns of the first half, so the list below holds only those of the graph
    // replaced from inside.
    Probe().mixerTeardowns.clear();
    Frames(1);
    EXPECT_EQ(Probe().mixerTeardowns, kBothMixers);
    EXPECT_TRUE(d->IsPlaying());
    ASSERT_TRUE(d->Graph());
    // The interrupted frame must not advance or evaluate the new graph; its first evaluation, at
    // 0, comes with the next frame.
    EXPECT_EQ(d->Time(), 0.0);
    Probe().mixerFrames.clear();
    Frames(1);
    ASSERT_EQ(FramesOf(0).size(), 1u);
    EXPECT_EQ(FramesOf(0)[0].time, 0.0) << "from the start";
    // Unchanged since the restart; a teardown of the new graph would have made the list longer.
    EXPECT_EQ(Probe().mixerTeardowns, kBothMixers) << "the fresh graph lives on";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Both refusals are warnings and leave the director not playing. The frames run at the end show
// that neither director evaluates anything afterwards.
TEST_F(TimelineDirectorTest, NothingPlaysWithoutATimelineOrWhileDisabled) {
    TimelineDirector* bare = MakeDirector(nullptr, "Bare");
    bare->Play();
    EXPECT_FALSE(bare->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no timeline to play"));

    TimelineDirector* d = MakeDirector(MakeTimeline(kTwoTracks));
    d->SetEnabled(false);
    d->Play();
    EXPECT_FALSE(d->IsPlaying());
    EXPECT_FALSE(d->Graph());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot play while inactive or disabled"));
    Frames(2);
    EXPECT_TRUE(Probe().mixerFrames.empty());
}

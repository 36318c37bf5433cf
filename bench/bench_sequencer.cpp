// A cut-scene of 20 dialog tracks, each bound to its own bubble and holding
// four clips that ease in, cross-fade into one another and ease out: one
// evaluation of the whole graph (every clip weighed, every mixer writing its
// bubble), and a whole frame of a world playing it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/sequencer/Timeline.h"
#include "engine/sequencer/TimelineDirector.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/story/DialogDisplay.h"

namespace {

using namespace engine;

// Generates a timeline as JSON, has the sequencer parse it, and binds each track to a display in a
// small world. Two benchmarks build that same scene: one moves the director's time by hand and
// evaluates it without stepping the world, the other plays it and steps whole frames. Their
// difference is what the rest of a frame adds.
constexpr int kTracks = 20;

std::shared_ptr<Timeline> TwentyTracks() {
    Json tracks = Json::array();
    for (int t = 0; t < kTracks; ++t) {
        Json clips = Json::array();
        // Only the outer ends ease, since the overlaps cover the joins. Track 3, clip 2 starts at
        // 0.3 + 5.0 = 5.3 s and ends at 8.3 s, while clip 3 starts at 7.8 s. The last track's last
        // clip ends at 12.4 s.
        for (int c = 0; c < 4; ++c) {
            // 2.5 s apart and 3 s long: each cross-fades for 0.5 s into the next.
            clips.push_back({{"start", 0.1 * t + 2.5 * c},
                             {"duration", 3.0},
                             {"easeIn", c == 0 ? 0.25 : 0.0},
                             {"easeOut", c == 3 ? 0.5 : 0.0},
                             {"fields",
                              {{"template",
                                {{"dialogText", "Line " + std::to_string(c) + " of speaker " + std::to_string(t)},
                                 {"textColor", {0.1 * c, 0.2, 0.3, 1.0}},
                                 {"cloudColor", {1.0, 0.9, 0.8 - 0.1 * c, 0.9}}}}}}});
        }
        tracks.push_back({{"name", "Dialog " + std::to_string(t)}, {"kind", "CustomDialogTrack"}, {"clips", clips}});
    }
    std::string error;
    return Timeline::FromJson(Json{{"tracks", tracks}}, error);
}

struct Cutscene {
    // Held by pointer so that the world is built after both registrations; a plain member would be
    // built before the constructor body runs.
    std::unique_ptr<World> world;
    TimelineDirector* director = nullptr;

    Cutscene() {
        RegisterEngineClasses();
        RegisterGameClasses();
        world = std::make_unique<World>();
        director = world->CreateGameObject("Director")->AddComponent<TimelineDirector>();
        director->SetTimeline(TwentyTracks());
        // Matters to the frame benchmark, whose run can outlast the timeline; the other one wraps
        // the time itself.
        director->wrapMode = TimelineWrapMode::Loop;
        for (int t = 0; t < kTracks; ++t) {
            GameObject* bubble = world->CreateGameObject("Bubble");
            auto* text = world->CreateGameObject("Text")->AddComponent<Text>();
            auto* cloud = world->CreateGameObject("Cloud")->AddComponent<Image>();
            text->transform()->SetParent(bubble->transform());
            cloud->transform()->SetParent(bubble->transform());
            auto* display = bubble->AddComponent<DialogDisplay>();
            display->text = text;
            display->cloud = cloud;
            // The track object is the binding's key, so the timeline has to be set before this
            // loop; track t drives bubble t.
            director->SetBinding(director->CurrentTimeline()->Tracks()[std::size_t(t)].get(), display);
        }
    }
    bool Valid() const {
        return director->CurrentTimeline() && director->CurrentTimeline()->Tracks().size() == kTracks;
    }
};

void BM_CutsceneEvaluate20Tracks(benchmark::State& state) {
    Cutscene c;
    if (!c.Valid()) state.SkipWithError("the timeline did not load");
    const double duration = c.director->Duration();
    double time = 0.0;
    for (auto _ : state) {
        time += 1.0 / 60.0;
        // One subtraction is enough because a step is far shorter than the timeline: with 12.4 s,
        // 12.41 becomes 0.01.
        if (time >= duration) time -= duration;
        c.director->SetTime(time);
        c.director->Evaluate();
    }
    state.counters["tracks"] = kTracks;
}
BENCHMARK(BM_CutsceneEvaluate20Tracks);

void BM_CutsceneFrame20Tracks(benchmark::State& state) {
    Cutscene c;
    if (!c.Valid()) state.SkipWithError("the timeline did not load");
    c.director->Play();
    for (auto _ : state) c.world->Step(1.0 / 60.0);
    // Checked after the loop, so a run in which playback ended early is reported as an error, not
    // as a cheap frame.
    if (!c.director->IsPlaying()) state.SkipWithError("the cut-scene stopped");
}
BENCHMARK(BM_CutsceneFrame20Tracks);

}  // namespace

BENCHMARK_MAIN();

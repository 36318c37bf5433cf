/*
 * Fills one process-wide record with what a playing timeline does, so tests can drive a world and
 * then compare lists. A probe track's JSON fields end up in its mixer and a probe clip's label in
 * its behaviour; both append to the record when their frame or teardown hook is called. The mixer
 * also reads its inputs' weights and labels from the node, which shows how clips were blended. The
 * fixture registers these kinds before each test and empties the record around it, because the
 * record outlives any single world.
 */
#pragma once

#include "support/WorldFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/sequencer/SequencerClasses.h"
#include "engine/sequencer/Timeline.h"
#include "engine/sequencer/TimelineDirector.h"
#include "engine/sequencer/TimelineNode.h"
#include "engine/sequencer/TimelineTrackKinds.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sequencer_test {

// What probe tracks report, in order.
struct ProbeFrame {
    int track = 0;
    double time = 0.0;
    float deltaTime = 0.0f;
    std::vector<float> weights;
    std::vector<std::string> labels;  // of the inputs, in input order
    engine::Object* binding = nullptr;
};
struct ProbeRecord {
    std::vector<ProbeFrame> mixerFrames;
    std::vector<std::string> clipFrames;          // labels of clips evaluated, in call order
    std::vector<int> mixerTeardowns;              // track ids, in call order
    std::vector<std::string> clipTeardowns;       // labels, in call order
    // Runs after the frame has been stored, so a test can act on the director from within an
    // evaluation and still find that frame in the record.
    std::function<void(int track)> onMixerFrame;  // run inside a mixer's frame
    // Assigning a fresh record drops the hook along with the lists. A test that wants to keep its
    // hook clears single lists instead.
    void Clear() { *this = ProbeRecord{}; }
};
// A static inside an inline function is one object across all source files that include this
// header, so tests and probe behaviours share the same record.
inline ProbeRecord& Probe() {
    static ProbeRecord record;
    return record;
}

// What probe tracks bind to.
class ProbeTarget final : public engine::Component {
    ENGINE_COMPONENT(ProbeTarget, engine::Component)
};

// Keeps its own copy of the label, so it needs nothing from the clip asset once created.
class ProbeClipBehaviour final : public engine::TimelineBehaviour {
public:
    explicit ProbeClipBehaviour(std::string l) : label(std::move(l)) {}
    void OnFrame(const engine::TimelineNode&, const engine::TimelineFrame&, engine::Object*) override {
        Probe().clipFrames.push_back(label);
    }
    void OnGraphTeardown(const engine::TimelineNode&) override { Probe().clipTeardowns.push_back(label); }
    std::string label;
};

class ProbeMixer final : public engine::TimelineBehaviour {
public:
    explicit ProbeMixer(int t) : track(t) {}
    void OnFrame(const engine::TimelineNode& node, const engine::TimelineFrame& frame,
                 engine::Object* binding) override {
        ProbeFrame f{track, frame.time, frame.deltaTime, {}, {}, binding};
        for (int i = 0; i < node.InputCount(); ++i) {
            f.weights.push_back(node.InputWeight(i));
            auto* b = node.InputBehaviour<ProbeClipBehaviour>(i);
            // An input without a probe behaviour still gets an entry, which keeps labels and
            // weights the same length and index for index comparable.
            f.labels.push_back(b ? b->label : "?");
        }
        Probe().mixerFrames.push_back(f);
        if (Probe().onMixerFrame) Probe().onMixerFrame(track);
        // Thrown last, so a failing mixer has already recorded its frame and run the hook.
        if (throws) throw std::runtime_error("probe mixer failed");
    }
    void OnGraphTeardown(const engine::TimelineNode&) override { Probe().mixerTeardowns.push_back(track); }
    int track;
    bool throws = false;
};

// Declares blending, which lets its clips overlap and take eases; PlainClip, which declares
// nothing, is refused both.
class ProbeClip final : public engine::TimelineClipAsset {
public:
    std::string label;
    template <class V>
    void Visit(V& v) {
        v("label", label);
    }
    std::unique_ptr<engine::TimelineBehaviour> CreateBehaviour() const override {
        return std::make_unique<ProbeClipBehaviour>(label);
    }
    engine::ClipCapability Capabilities() const override { return engine::ClipCapability::Blending; }
};

// Binds a ProbeTarget; its "id" field tells its mixer apart in the record.
class ProbeTrack final : public engine::TimelineTrack {
public:
    int id = 0;
    bool throws = false;
    template <class V>
    void Visit(V& v) {
        // The names given here are the keys accepted under a track's "fields" in JSON; a misspelt
        // "idd" fails the load.
        v("id", id);
        v("throws", throws);
    }
    const engine::ClassInfo* BindingType() const override { return &ProbeTarget::StaticClass(); }
    // The fields are copied when the mixer is made, so a later change to the track does not reach
    // a mixer that already exists.
    std::unique_ptr<engine::TimelineBehaviour> CreateMixer() const override {
        auto m = std::make_unique<ProbeMixer>(id);
        m->throws = throws;
        return m;
    }
};

// A kind that binds a game object and whose clips do not blend.
class PlainClip final : public engine::TimelineClipAsset {};
class ObjectTrack final : public engine::TimelineTrack {};

class SequencerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The kinds must be known before any timeline is parsed, since a track naming an
        // unregistered kind is a content error.
        engine::RegisterSequencerClasses();
        engine::ClassRegistry::Register<ProbeTarget>();
        engine::TimelineTrackKinds::Register<ProbeTrack, ProbeClip>("ProbeTrack");
        engine::TimelineTrackKinds::Register<ObjectTrack, PlainClip>("ObjectTrack");
        Probe().Clear();
    }
    void TearDown() override {
        WorldTest::TearDown();
        // Cleared after the base class has torn down, so teardown hooks called meanwhile leave
        // nothing behind for the next test.
        Probe().Clear();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A bad timeline
    // therefore fails the test but still comes back as null.
    static std::shared_ptr<engine::Timeline> MakeTimeline(const std::string& json) {
        std::string error;
        auto t = engine::Timeline::FromJson(engine::Json::parse(json), error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    // A director on its own object, with the timeline.
    engine::TimelineDirector* MakeDirector(std::shared_ptr<engine::Timeline> timeline, const char* name = "Director") {
        auto* d = world->CreateGameObject(name)->AddComponent<engine::TimelineDirector>();
        d->SetTimeline(std::move(timeline));
        return d;
    }
    // The mixer frames of one track, in order.
    static std::vector<ProbeFrame> FramesOf(int track) {
        // Returns copies, which stay valid after the record is cleared. The list is empty if the
        // track was never evaluated, so calling back() on it needs a frame first.
        std::vector<ProbeFrame> out;
        for (const ProbeFrame& f : Probe().mixerFrames)
            if (f.track == track) out.push_back(f);
        return out;
    }
};

}  // namespace sequencer_test

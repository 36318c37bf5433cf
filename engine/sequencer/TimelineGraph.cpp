/*
 * Holds the running side of a timeline: for each track a mixer node and one node per clip, each
 * with a behaviour made for this graph. The constructor lays the nodes out once, Evaluate sets
 * weights and times and calls the behaviours track by track, and Teardown gives each its last
 * call. After Teardown, Evaluate does nothing.
 */
#include "engine/sequencer/TimelineGraph.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Game code may throw anything; none of it leaves the evaluation.
template <class F>
void Guarded(const LogContext* context, F&& fn) {
    // Each hook call is wrapped on its own, so one that throws is logged and the remaining hooks
    // still run.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(e.what(), context);
    } catch (...) {
        Log::Error("unknown exception", context);
    }
}
}  // namespace

TimelineGraph::TimelineGraph(std::shared_ptr<const Timeline> timeline) : timeline_(std::move(timeline)) {
    tracks_.resize(timeline_->Tracks().size());
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        const TimelineTrack& source = *timeline_->Tracks()[t];
        Track& track = tracks_[t];
        track.source = &source;
        track.mixer.behaviour_ = source.CreateMixer();
        // A factory may return none; the do-nothing behaviour put in its place lets Evaluate and
        // Teardown call without a check.
        if (!track.mixer.behaviour_) track.mixer.behaviour_ = std::make_unique<TimelineBehaviour>();
        track.mixer.duration_ = timeline_->Duration();
        // Sized once and not grown later: the mixer's inputs point at these elements, and a
        // reallocation would leave them dangling.
        track.clips.resize(source.Clips().size());
        for (std::size_t c = 0; c < track.clips.size(); ++c) {
            TimelineNode& node = track.clips[c];
            node.behaviour_ = source.Clips()[c].asset->CreateBehaviour();
            if (!node.behaviour_) node.behaviour_ = std::make_unique<TimelineBehaviour>();
            node.duration_ = source.Clips()[c].duration;
        }
        // The clips are in place now, so their addresses hold.
        track.mixer.inputs_.reserve(track.clips.size());
        for (TimelineNode& node : track.clips) track.mixer.inputs_.push_back(&node);
        // Weights, inputs and clips share one index.
        track.mixer.weights_.assign(track.clips.size(), 0.0f);
    }
}

TimelineGraph::~TimelineGraph() {
    // Does nothing when Teardown has already run; otherwise the behaviours still get their hook,
    // logged without a context.
    Teardown(nullptr);
}

void TimelineGraph::Evaluate(const TimelineFrame& frame, const std::function<Object*(int)>& binding,
                             const std::function<bool()>& stop, const LogContext* context) {
    if (tornDown_) return;
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        if (stop()) return;
        Track& track = tracks_[t];
        const std::vector<TimelineClip>& clips = track.source->Clips();
        // Looked up once per track, so its clips and mixer get the same object even if a hook
        // changes the binding.
        Object* bound = binding(static_cast<int>(t));
        for (std::size_t c = 0; c < clips.size(); ++c) {
            const float w = clips[c].WeightAt(frame.time);
            // Stored for silent clips too, so the mixer, called last, sees this frame's weight for
            // each input. A clip's own hook runs before the weights of later clips are set.
            track.mixer.weights_[c] = w;
            TimelineNode& node = track.clips[c];
            // Local time can lie outside the clip: at 1 second, a clip that starts at 4 reads -3.
            node.time_ = frame.time - clips[c].start;
            if (w > 0.0f) Guarded(context, [&] { node.behaviour_->OnFrame(node, frame, bound); });
        }
        track.mixer.time_ = frame.time;
        Guarded(context, [&] { track.mixer.behaviour_->OnFrame(track.mixer, frame, bound); });
    }
}

void TimelineGraph::Teardown(const LogContext* context) {
    if (tornDown_) return;
    // Set before the hooks run, so a hook that leads back here cannot cause a second round.
    tornDown_ = true;
    for (Track& track : tracks_) {
        // The mixer goes before its clips, the reverse of Evaluate. The nodes stay in place until
        // the graph is destroyed, so the mixer's inputs can still be read here.
        Guarded(context, [&] { track.mixer.behaviour_->OnGraphTeardown(track.mixer); });
        for (TimelineNode& node : track.clips) Guarded(context, [&] { node.behaviour_->OnGraphTeardown(node); });
    }
}

}  // namespace engine

/*
 * Drives a timeline's graph from the component's life cycle. Play builds the graph and Update
 * moves the time on, handles the end and calls EvaluateNow, which hands the graph the time and a
 * lookup into the bindings. Behaviours may call back into the director while they run, so Stop
 * then only leaves a flag, and EvaluateNow tears the graph down once the graph has returned. A
 * graph belongs to the timeline it was built from: the code compares Source() with the public
 * field, which can be changed directly.
 */
#include "engine/sequencer/TimelineDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sequencer/TimelineProperties.h"

namespace engine {

void TimelineDirector::Bind(ClassBuilder<TimelineDirector>& b) {
    b.Field("timeline", &TimelineDirector::timeline)
        .Field("playOnAwake", &TimelineDirector::playOnAwake)
        .Field("wrapMode", &TimelineDirector::wrapMode)
        .Field("bindings", &TimelineDirector::bindings)
        .Handler("Play", &TimelineDirector::Play)
        .Handler("Stop", &TimelineDirector::Stop);
}

TimelineDirector::TimelineDirector() = default;

TimelineDirector::~TimelineDirector() {
    // Normally gone already (OnDisable); a director freed without its
    // callbacks still gives each behaviour its teardown.
    Teardown();
}

void TimelineDirector::SetTimeline(std::shared_ptr<Timeline> asset) {
    // Setting the same timeline again changes nothing: it plays on and keeps its bindings.
    if (asset == timeline) return;
    // Comes before the swap, while the field still names the timeline the graph was built from.
    // During an evaluation the graph outlives this call, which works because it shares ownership
    // of its timeline.
    Stop();
    timeline = std::move(asset);
    bindings.clear();
}

void TimelineDirector::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("TimelineDirector: cannot play while inactive or disabled", this);
        return;
    }
    if (!timeline) {
        Log::Warning("TimelineDirector: no timeline to play", this);
        return;
    }
    // Leaves the time alone, so a second Play does not restart a running timeline.
    if (IsPlaying() && graph_ && graph_->Source() == timeline) return;
    // A graph that Evaluate built while stopped is reused. During an evaluation nothing is
    // rebuilt, since the running graph is still on the stack; after a Stop in the same evaluation,
    // EvaluateNow builds the new one.
    if (!evaluating_ && (!graph_ || graph_->Source() != timeline)) {
        Teardown();
        BuildGraph();
    }
    state_ = TimelinePlayState::Playing;
    jumped_ = true;
}

void TimelineDirector::Stop() {
    // State and time are reset before the teardown, so a teardown hook that calls Play is not
    // undone by the rest of Stop.
    state_ = TimelinePlayState::Stopped;
    time_ = 0.0;
    jumped_ = true;
    // A behaviour stopping its own director: the graph goes once its call returns.
    if (evaluating_) {
        stopWhileEvaluating_ = true;
        return;
    }
    Teardown();
}

void TimelineDirector::SetTime(double seconds) {
    time_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    jumped_ = true;
}

void TimelineDirector::Evaluate() {
    // A behaviour that calls Evaluate from its own hook would recurse into the running graph, so
    // the call is ignored.
    if (evaluating_ || !timeline) return;
    if (!graph_ || graph_->Source() != timeline) {
        Teardown();
        BuildGraph();
    }
    // No frame time passes, and `jumped_` is left as it is: after a Play, the next Update still
    // evaluates at the starting time.
    EvaluateNow(0.0f);
}

void TimelineDirector::Update() {
    if (!IsPlaying()) return;
    if (!graph_ || graph_->Source() != timeline) {
        // The timeline was swapped through the field: the old graph goes.
        Stop();
        return;
    }
    float dt = 0.0f;
    // The frame after Play or SetTime does not move the time: SetTime(2) is evaluated at exactly 2
    // with a frame time of 0, and the time runs on from the next frame.
    if (jumped_) {
        jumped_ = false;
    } else {
        dt = Time::DeltaTime();
        time_ += dt;
    }
    const double duration = Duration();
    // The end itself is not evaluated. With a duration of 6, a step from 5.99 to 6.01 stops the
    // director, or under Loop goes on at 0.01. The duration must be above 0 to loop, as fmod by 0
    // gives no number; an empty timeline stops instead.
    if (time_ >= duration) {
        if (wrapMode == TimelineWrapMode::Loop && duration > 0.0) {
            time_ = std::fmod(time_, duration);
        } else {
            Stop();
            return;
        }
    }
    EvaluateNow(dt);
}

void TimelineDirector::OnEnable() {
    // Only the first enabling counts: a director that was disabled, and so stopped, does not start
    // again by itself when it is enabled.
    if (playOnAwake && !enabledOnce_) {
        enabledOnce_ = true;
        Play();
    }
    // Set without playOnAwake too, so turning that on later does not make the next enabling play.
    enabledOnce_ = true;
}

void TimelineDirector::OnDisable() {
    Stop();
}

void TimelineDirector::OnDestroy() {
    Stop();
}

bool TimelineDirector::BuildGraph() {
    if (!timeline) return false;
    // The graph shares ownership of the timeline, so the tracks it points into live as long as it
    // does.
    graph_ = std::make_unique<TimelineGraph>(timeline);
    return true;
}

void TimelineDirector::Teardown() {
    if (!graph_) return;
    // Out of the member first: a teardown hook may play the director again.
    std::unique_ptr<TimelineGraph> graph = std::move(graph_);
    graph->Teardown(this);
}

void TimelineDirector::EvaluateNow(float deltaTime) {
    if (!graph_) return;
    evaluating_ = true;
    stopWhileEvaluating_ = false;
    // The frame holds a copy of the time, so a SetTime from a behaviour does not split this
    // evaluation between two times. The second callback is asked before each track: after a Stop
    // the current track finishes and later ones are skipped.
    graph_->Evaluate(
        TimelineFrame{time_, deltaTime}, [this](int track) { return BindingAt(track); },
        [this] { return stopWhileEvaluating_; }, this);
    // Cleared before the teardown, so that a Play or Stop from a teardown hook acts at once
    // instead of waiting for an evaluation that is over.
    evaluating_ = false;
    if (stopWhileEvaluating_) {
        stopWhileEvaluating_ = false;
        Teardown();
        // Stopped and played again from inside the evaluation: a fresh graph.
        if (IsPlaying()) BuildGraph();
    }
}

Object* TimelineDirector::BindingAt(int track) const {
    // The first entry for a track wins; Validate refuses a second one in scene data.
    for (const TimelineBinding& b : bindings)
        if (b.track == track) return b.target.Get();
    return nullptr;
}

Object* TimelineDirector::GetBinding(const TimelineTrack* track) const {
    // Without a timeline, or with a track of another one, the index is -1 and the answer is the
    // same as for an unbound track.
    const int index = timeline ? timeline->IndexOf(track) : -1;
    return index < 0 ? nullptr : BindingAt(index);
}

void TimelineDirector::SetBinding(const TimelineTrack* track, Object* value) {
    const int index = timeline ? timeline->IndexOf(track) : -1;
    if (index < 0) {
        Log::Warning("TimelineDirector: the track is not one of this director's timeline; binding ignored", this);
        return;
    }
    for (TimelineBinding& b : bindings) {
        if (b.track == index) {
            b.target = Ref<Object>(value);
            return;
        }
    }
    bindings.push_back({index, Ref<Object>(value)});
}

void TimelineDirector::ClearBinding(const TimelineTrack* track) {
    const int index = timeline ? timeline->IndexOf(track) : -1;
    if (index < 0) return;
    // Removes every entry for the track, so no second one can come into force.
    bindings.erase(std::remove_if(bindings.begin(), bindings.end(),
                                  [index](const TimelineBinding& b) { return b.track == index; }),
                   bindings.end());
}

void TimelineDirector::GatherProperties(TimelineProperties& driver) const {
    if (!timeline) return;
    for (const auto& track : timeline->Tracks()) track->GatherProperties(*this, driver);
}

bool TimelineDirector::Validate(std::string& error) const {
    if (!timeline) {
        if (bindings.empty()) return true;
        error = "\"bindings\" given without a \"timeline\"";
        return false;
    }
    const auto& outputs = timeline->Outputs();
    const int count = static_cast<int>(outputs.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const TimelineBinding& b = bindings[i];
        const std::string where = "binding " + std::to_string(i) + ": ";
        // Must come before the outputs are indexed below. With 2 tracks, 0 and 1 pass while -1 and
        // 2 are refused.
        if (b.track < 0 || b.track >= count) {
            error = where + "track " + std::to_string(b.track) + " is not a track of timeline \"" + timeline->Name() +
                    "\" (it has " + std::to_string(count) + ")";
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (bindings[j].track == b.track) {
                error = where + "track " + std::to_string(b.track) + " is bound twice";
                return false;
            }
        }
        const Object* target = b.target.Get();
        // A binding without a target is allowed: the track then runs with no object.
        if (!target) continue;
        // Outputs are one per track in track order, so the binding's track number indexes them
        // directly.
        const TimelineOutput& output = outputs[std::size_t(b.track)];
        const std::string track = "track " + std::to_string(b.track) + " (\"" + output.streamName + "\")";
        if (const ClassInfo* wanted = output.bindingType) {
            const auto* component = dynamic_cast<const Component*>(target);
            if (!component || !component->GetClass().IsA(*wanted)) {
                error = where + track + " binds a " + wanted->Name() +
                        "; name it with {\"ref\": \"id\", \"component\": \"" + wanted->Name() + "\"}";
                return false;
            }
        } else if (!dynamic_cast<const GameObject*>(target)) {
            error = where + track + " binds a game object; name it with {\"ref\": \"id\"}";
            return false;
        }
    }
    return true;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/sequencer/Timeline.h"
#include "engine/sequencer/TimelineGraph.h"

namespace engine {

class TimelineProperties;

enum class TimelineWrapMode : int {
    None = 0,  // at the end the director stops
    Loop = 1,  // at the end it plays on from the start
};

enum class TimelinePlayState : int { Stopped = 0, Playing = 1 };

// What one output of the director's timeline is bound to: the track by its
// place among the timeline's tracks, and the object (the component of the
// track's binding type, or a game object for tracks that take one).
struct TimelineBinding {
    int track = 0;
    Ref<Object> target;

    template <class V>
    void Visit(V& v) {
        v("track", track);
        v("target", target);
    }
};

// Plays a timeline on the scene. Play builds the timeline's graph; every
// frame's update phase moves the time on by the scaled frame time and
// evaluates each track with the object bound to its output. The graph is
// torn down (each behaviour's teardown hook once) when the director stops,
// reaches the end, changes its timeline, or is disabled or destroyed.
//
// Scene data: "timeline" ({"asset": "name"} of a timeline),
// "playOnAwake" (plays when first enabled), "wrapMode" (None, Loop),
// "bindings" ([{"track": 0, "target": {"ref": "id", "component": "Type"}}]).
class TimelineDirector final : public Component {
    ENGINE_COMPONENT(TimelineDirector, Component)

public:
    static void Bind(ClassBuilder<TimelineDirector>& b);
    TimelineDirector();
    ~TimelineDirector() override;

    const std::shared_ptr<Timeline>& CurrentTimeline() const { return timeline; }
    // Another timeline: the graph of the old one is torn down, the director
    // stops, and the bindings (which name the old one's tracks) are cleared.
    void SetTimeline(std::shared_ptr<Timeline> asset);

    // Builds the graph and plays from the current time; the first evaluation
    // is in this frame's update phase when it has not passed yet, else the
    // next one. While playing it carries on; without a timeline, or while
    // the director is not active and enabled, nothing plays (a warning).
    void Play();
    // Tears the graph down and puts the time back to 0.
    void Stop();
    TimelinePlayState State() const { return state_; }
    bool IsPlaying() const { return state_ == TimelinePlayState::Playing; }

    // Seconds into the timeline. Setting it makes the next evaluation happen
    // at that time exactly (negative or not a number reads as 0).
    double Time() const { return time_; }
    void SetTime(double seconds);
    double Duration() const { return timeline ? timeline->Duration() : 0.0; }
    // Evaluates the graph at the current time now, building it first when
    // there is none (the graph then stays until the director stops).
    void Evaluate();

    // Bindings by track of the current timeline; a track of another one
    // reads as none and cannot be set (a warning).
    Object* GetBinding(const TimelineTrack* track) const;
    void SetBinding(const TimelineTrack* track, Object* value);
    void ClearBinding(const TimelineTrack* track);

    // What a preview of the timeline would change, as its tracks report it.
    void GatherProperties(TimelineProperties& driver) const;

    // The graph while there is one.
    const TimelineGraph* Graph() const { return graph_.get(); }

    bool Validate(std::string& error) const override;

    std::shared_ptr<Timeline> timeline;
    bool playOnAwake = false;
    TimelineWrapMode wrapMode = TimelineWrapMode::None;
    std::vector<TimelineBinding> bindings;

    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool BuildGraph();
    void Teardown();
    void EvaluateNow(float deltaTime);
    Object* BindingAt(int track) const;

    std::unique_ptr<TimelineGraph> graph_;
    TimelinePlayState state_ = TimelinePlayState::Stopped;
    double time_ = 0.0;
    bool jumped_ = true;       // the next evaluation is at time_ exactly, with no frame time
    bool evaluating_ = false;  // a behaviour's call is on the stack
    bool stopWhileEvaluating_ = false;
    bool enabledOnce_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TimelineWrapMode, {engine::TimelineWrapMode::None, "None"},
                  {engine::TimelineWrapMode::Loop, "Loop"})
ENGINE_ENUM_NAMES(engine::TimelinePlayState, {engine::TimelinePlayState::Stopped, "Stopped"},
                  {engine::TimelinePlayState::Playing, "Playing"})

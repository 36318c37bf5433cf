#pragma once

namespace engine {

class Object;
class TimelineNode;

// What one evaluation hands each behaviour of a director's graph.
struct TimelineFrame {
    double time = 0.0;       // seconds into the timeline
    float deltaTime = 0.0f;  // seconds since the last evaluation; 0 on the first one and after a jump
};

// Code run by a node of a director's graph: a clip's behaviour (one per
// clip, made by its clip asset) or a track's mixer (one per track, made by
// the track, with the track's clips as its inputs in clip order).
class TimelineBehaviour {
public:
    virtual ~TimelineBehaviour() = default;
    // Every evaluated frame: a mixer's on every one, a clip's while its
    // weight is above 0 (before the mixer's). `binding` is the object bound
    // to the track's output, none when nothing is.
    virtual void OnFrame(const TimelineNode& /*node*/, const TimelineFrame& /*frame*/, Object* /*binding*/) {}
    // Once, when the graph goes: the director stopped, reached the end,
    // changed its asset, or was disabled or destroyed.
    virtual void OnGraphTeardown(const TimelineNode& /*node*/) {}
};

}  // namespace engine

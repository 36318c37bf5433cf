#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/sequencer/TimelineBehaviour.h"
#include "engine/sequencer/TimelineClipAsset.h"

namespace engine {

class ClassInfo;
class TimelineDirector;
class TimelineProperties;

// One clip placed on a track: where it sits on the timeline, how it fades in
// and out, and its content. A clip that overlaps its neighbour cross-fades
// with it over the overlap, which then stands in for its own ease at that end.
struct TimelineClip {
    std::string name;
    double start = 0.0;     // seconds on the timeline
    double duration = 1.0;  // seconds, above 0
    double easeIn = 0.0;    // seconds
    double easeOut = 0.0;   // seconds
    double blendIn = 0.0;   // seconds of overlap with the clip before it
    double blendOut = 0.0;  // seconds of overlap with the clip after it
    std::shared_ptr<const TimelineClipAsset> asset;

    double End() const { return start + duration; }
    // The ramps actually used at each end.
    double InRamp() const { return blendIn > 0.0 ? blendIn : easeIn; }
    double OutRamp() const { return blendOut > 0.0 ? blendOut : easeOut; }
    // 0 outside [start, end); inside, a straight ramp up over the in-ramp and
    // down over the out-ramp, 1 between. Overlapping neighbours' weights add
    // up to 1 across their overlap.
    float WeightAt(double time) const;
};

// A track of a timeline: a named output that a director binds to one object,
// and clips in order of their start. Game code derives its own kinds and
// registers them with TimelineTrackKinds; the kind says what the output binds
// to and makes the track's mixer.
class TimelineTrack {
public:
    virtual ~TimelineTrack() = default;

    const std::string& Name() const { return name_; }
    const std::string& Kind() const { return kind_; }
    const std::vector<TimelineClip>& Clips() const { return clips_; }

    // The component class the output binds to; none for a game object.
    virtual const ClassInfo* BindingType() const { return nullptr; }
    // The behaviour of the track's mixer node for one graph; the default does nothing.
    virtual std::unique_ptr<TimelineBehaviour> CreateMixer() const;
    // The track's colour in an editor.
    virtual Color TrackColor() const { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
    // The properties a preview of this track would change on what the
    // director binds it to, so they can be put back afterwards. The base
    // gathers none.
    virtual void GatherProperties(const TimelineDirector& /*director*/, TimelineProperties& /*driver*/) const {}

private:
    friend class Timeline;
    std::string name_;
    std::string kind_;
    std::vector<TimelineClip> clips_;
};

}  // namespace engine

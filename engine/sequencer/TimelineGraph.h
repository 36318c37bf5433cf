#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/sequencer/Timeline.h"
#include "engine/sequencer/TimelineNode.h"

namespace engine {

class LogContext;
class Object;

// The nodes a director builds from its timeline to play it: for each track a
// mixer node (the track's mixer behaviour) with one input per clip (each
// clip's own behaviour). Built on play, torn down once.
class TimelineGraph {
public:
    explicit TimelineGraph(std::shared_ptr<const Timeline> timeline);
    ~TimelineGraph();
    TimelineGraph(const TimelineGraph&) = delete;
    TimelineGraph& operator=(const TimelineGraph&) = delete;

    const std::shared_ptr<const Timeline>& Source() const { return timeline_; }
    int TrackCount() const { return static_cast<int>(tracks_.size()); }
    const TimelineNode& Mixer(int track) const { return tracks_[std::size_t(track)].mixer; }
    bool TornDown() const { return tornDown_; }

    // Sets every clip's weight and time for `frame.time`, then runs each
    // track's clips of weight above 0 and its mixer with the object
    // `binding(track)` names. A behaviour that throws is an error line about
    // `context` and the others still run. Stops between tracks once
    // `stop()` is true (a behaviour stopped the director).
    void Evaluate(const TimelineFrame& frame, const std::function<Object*(int)>& binding,
                  const std::function<bool()>& stop, const LogContext* context);
    // Each behaviour's OnGraphTeardown, once: per track the mixer, then its clips.
    void Teardown(const LogContext* context);

private:
    struct Track {
        const TimelineTrack* source = nullptr;
        TimelineNode mixer;
        std::vector<TimelineNode> clips;
    };
    std::shared_ptr<const Timeline> timeline_;
    std::vector<Track> tracks_;
    bool tornDown_ = false;
};

}  // namespace engine

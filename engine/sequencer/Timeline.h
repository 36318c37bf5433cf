#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"
#include "engine/sequencer/TimelineTrack.h"

namespace engine {

class ClassInfo;

// One output of a timeline: a track's name, the track, and what it binds to
// (a component class, none for a game object).
struct TimelineOutput {
    std::string streamName;
    const TimelineTrack* track = nullptr;
    const ClassInfo* bindingType = nullptr;
};

// A cut-scene as content: listed under "timelines" in content/assets/*.json.
//   "Intro": {"duration": 6,            optional; else the end of the last clip
//     "tracks": [{"name": "Dialog", "kind": "CustomDialogTrack", "fields": {...},
//       "clips": [{"name": "Hello", "start": 0, "duration": 2, "easeIn": 0.25, "easeOut": 0.25,
//                  "fields": {...}}]}]}
// Seconds throughout. Clips are kept in order of their start. Neighbouring
// clips of a kind that blends may overlap (each pair at its ends only, never
// three at once) and cross-fade over the overlap; a clip that lies within
// another is a fault. Track names need not be unique.
class Timeline final : public Asset {
public:
    const std::vector<std::unique_ptr<TimelineTrack>>& Tracks() const { return tracks_; }
    // One per track, in track order.
    const std::vector<TimelineOutput>& Outputs() const { return outputs_; }
    double Duration() const { return duration_; }
    // The place of a track among the tracks; -1 when it is not one of them.
    int IndexOf(const TimelineTrack* track) const;

    // Reads a timeline; none, with the reason, on a fault.
    static std::shared_ptr<Timeline> FromJson(const Json& data, std::string& error);
    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);

private:
    std::vector<std::unique_ptr<TimelineTrack>> tracks_;
    std::vector<TimelineOutput> outputs_;
    double duration_ = 0.0;
};

}  // namespace engine

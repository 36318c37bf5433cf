/*
 * Keeps one process-wide table from a kind's name to its track and clip factories. Registration
 * fills it; each create call looks the name up and passes the fields on to the matching factory,
 * which reports its own faults through `error`.
 */
#include "engine/sequencer/TimelineTrackKinds.h"

#include <map>

namespace engine {

namespace {
struct Kind {
    TimelineTrackKinds::TrackFactory track;
    TimelineTrackKinds::ClipFactory clip;
};
// Built on first use, so registration does not depend on static initialisation order; std::less<>
// allows lookup by string_view.
std::map<std::string, Kind, std::less<>>& Kinds() {
    static std::map<std::string, Kind, std::less<>> kinds;
    return kinds;
}
}  // namespace

void TimelineTrackKinds::RegisterFactories(const std::string& kind, TrackFactory track, ClipFactory clip) {
    // Registering a name again replaces both factories.
    Kinds()[kind] = Kind{std::move(track), std::move(clip)};
}

bool TimelineTrackKinds::IsRegistered(std::string_view kind) {
    return Kinds().count(kind) != 0;
}

std::unique_ptr<TimelineTrack> TimelineTrackKinds::CreateTrack(const std::string& kind, const Json& fields,
                                                               std::string& error) {
    auto it = Kinds().find(kind);
    if (it == Kinds().end()) {
        error = "no track kind named \"" + kind + "\"";
        return nullptr;
    }
    return it->second.track(fields, error);
}

std::shared_ptr<TimelineClipAsset> TimelineTrackKinds::CreateClip(const std::string& kind, const Json& fields,
                                                                  std::string& error) {
    auto it = Kinds().find(kind);
    if (it == Kinds().end()) {
        error = "no track kind named \"" + kind + "\"";
        return nullptr;
    }
    return it->second.clip(fields, error);
}

}  // namespace engine

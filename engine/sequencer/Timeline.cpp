/*
 * Reads a cut-scene from JSON and checks it before a director can play it. FromJson has
 * TimelineTrackKinds make each track and each clip's content from their "fields", sorts a track's
 * clips by start, and turns overlaps between neighbours into blend lengths. The small readers give
 * a bare reason, to which the track and clip levels add the place; the first fault ends the read
 * with a null result. Outputs and tracks are filled in step, so one index, the one a binding's
 * track number uses, serves both.
 */
#include "engine/sequencer/Timeline.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "engine/sequencer/TimelineTrackKinds.h"

namespace engine {

namespace {

// Stops at the first member not in the list, so a misspelt optional one is reported instead of
// passing for absent: "easein" would otherwise leave the ease at its default.
bool OnlyMembers(const Json& j, std::initializer_list<std::string_view> allowed, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            error = "unknown member \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

// A member in seconds: absent keeps `out`; present it is a finite number of at least `low`.
bool ReadSeconds(const Json& j, const char* name, double& out, bool required, double low, std::string& error) {
    auto it = j.find(name);
    if (it == j.end()) {
        if (!required) return true;
        error = std::string("\"") + name + "\" is missing";
        return false;
    }
    std::string why;
    if (!ReadJsonNumber(*it, out, why, low)) {
        error = std::string("\"") + name + "\" " + why;
        return false;
    }
    return true;
}

// Same rule as ReadSeconds: an absent optional member keeps `out`. An empty string passes, even
// for a required member.
bool ReadText(const Json& j, const char* name, std::string& out, bool required, std::string& error) {
    auto it = j.find(name);
    if (it == j.end()) {
        if (!required) return true;
        error = std::string("\"") + name + "\" is missing";
        return false;
    }
    if (!it->is_string()) {
        error = std::string("\"") + name + "\" must be a string, got " + JsonKindName(*it);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Returns a reference into `j`, or to a shared empty object when there are no fields, so `j` must
// outlive the result. A value of the wrong kind is returned all the same and told only through
// `error`: callers pass it in empty and test it before they use the result.
const Json& FieldsOf(const Json& j, std::string& error) {
    static const Json empty = Json::object();
    auto it = j.find("fields");
    if (it == j.end()) return empty;
    if (!it->is_object()) error = "\"fields\" must be an object, got " + JsonKindName(*it);
    return *it;
}

// Names a clip by index and, once it is read, by name: clip 2 ("Hello").
std::string ClipWhere(std::size_t index, const TimelineClip& clip) {
    std::string where = "clip " + std::to_string(index);
    if (!clip.name.empty()) where += " (\"" + clip.name + "\")";
    return where;
}

}  // namespace

int Timeline::IndexOf(const TimelineTrack* track) const {
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].get() == track) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Timeline> Timeline::FromJson(const Json& data, std::string& error) {
    if (!data.is_object()) {
        error = "a timeline is an object, got " + JsonKindName(data);
        return nullptr;
    }
    if (!OnlyMembers(data, {"duration", "tracks"}, error)) return nullptr;
    auto timeline = std::make_shared<Timeline>();
    // ReadSeconds refuses values below 0, so -1 can only mean that no duration was given; a
    // written 0 stays distinct from that.
    double duration = -1.0;
    if (!ReadSeconds(data, "duration", duration, false, 0.0, error)) return nullptr;

    static const Json none = Json::array();
    auto tracksIt = data.find("tracks");
    const Json& tracks = tracksIt == data.end() ? none : *tracksIt;
    if (!tracks.is_array()) {
        error = "\"tracks\" must be an array, got " + JsonKindName(tracks);
        return nullptr;
    }
    double lastEnd = 0.0;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const Json& td = tracks[t];
        std::string where = "track " + std::to_string(t);
        // `where` is captured by reference, so faults found after the name has been added to it
        // carry the name too.
        auto fail = [&](const std::string& why) {
            error = where + ": " + why;
            return nullptr;
        };
        if (!td.is_object()) return fail("expected an object, got " + JsonKindName(td));
        std::string why, name, kind;
        if (!OnlyMembers(td, {"name", "kind", "fields", "clips"}, why) || !ReadText(td, "name", name, true, why) ||
            !ReadText(td, "kind", kind, true, why))
            return fail(why);
        where += " (\"" + name + "\")";
        const Json& trackFields = FieldsOf(td, why);
        if (!why.empty()) return fail(why);
        // Asked first so that an unknown kind gets its own message, apart from a fault in the
        // fields.
        if (!TimelineTrackKinds::IsRegistered(kind)) return fail("no track kind named \"" + kind + "\"");
        std::unique_ptr<TimelineTrack> track = TimelineTrackKinds::CreateTrack(kind, trackFields, why);
        if (!track) return fail("fields: " + why);
        track->name_ = name;
        track->kind_ = kind;

        auto clipsIt = td.find("clips");
        const Json& clips = clipsIt == td.end() ? none : *clipsIt;
        if (!clips.is_array()) return fail("\"clips\" must be an array, got " + JsonKindName(clips));
        for (std::size_t c = 0; c < clips.size(); ++c) {
            const Json& cd = clips[c];
            TimelineClip clip;
            // Captures `clip` by reference: the name is the first member read, so faults in the
            // later ones already show it.
            auto clipFail = [&](const std::string& reason) { return fail(ClipWhere(c, clip) + ": " + reason); };
            if (!cd.is_object()) return clipFail("expected an object, got " + JsonKindName(cd));
            if (!OnlyMembers(cd, {"name", "start", "duration", "easeIn", "easeOut", "fields"}, why) ||
                !ReadText(cd, "name", clip.name, false, why) || !ReadSeconds(cd, "start", clip.start, true, 0.0, why) ||
                !ReadSeconds(cd, "duration", clip.duration, true, 0.0, why) ||
                !ReadSeconds(cd, "easeIn", clip.easeIn, false, 0.0, why) ||
                !ReadSeconds(cd, "easeOut", clip.easeOut, false, 0.0, why))
                return clipFail(why);
            // ReadSeconds lets 0 through, since its lower bound is inclusive; a clip needs a
            // length above that.
            if (!(clip.duration > 0.0)) return clipFail("\"duration\" must be above 0");
            // Two finite numbers can still add up to infinity, which would spoil the overlap and
            // duration sums below.
            if (!std::isfinite(clip.End())) return clipFail("\"start\" plus \"duration\" must be a finite time");
            // The eases may meet but not cross: in a clip of 2 seconds, 1.5 and 0.5 pass, 1.5 and
            // 1 do not.
            if (clip.easeIn + clip.easeOut > clip.duration)
                return clipFail("\"easeIn\" and \"easeOut\" together must not exceed the duration");
            const Json& clipFields = FieldsOf(cd, why);
            if (!why.empty()) return clipFail(why);
            clip.asset = TimelineTrackKinds::CreateClip(kind, clipFields, why);
            if (!clip.asset) return clipFail("fields: " + why);
            // Only the clip's content knows whether it blends, so this check waits until the
            // content is made.
            if (clip.asset->Capabilities() != ClipCapability::Blending && (clip.easeIn > 0.0 || clip.easeOut > 0.0))
                return clipFail("clips of kind \"" + kind + "\" do not blend, so they take no ease");
            track->clips_.push_back(std::move(clip));
        }

        // In order of their start; overlaps are worked out between neighbours.
        auto& placed = track->clips_;
        // Stable, so clips with equal starts keep their order in the file. From here on, indices
        // in messages count in sorted order, not file order.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
        for (std::size_t i = 1; i < placed.size(); ++i) {
            TimelineClip& prev = placed[i - 1];
            TimelineClip& clip = placed[i];
            // Touching is no overlap: a clip that starts at 2 after one that ends at 2 gets no
            // blend.
            if (clip.start >= prev.End()) continue;
            // After the sort, the first test can only hit equal starts. Both tests together make
            // the ends rise strictly along the track, which is why looking at neighbours is
            // enough.
            if (clip.start <= prev.start || clip.End() <= prev.End())
                return fail(ClipWhere(i, clip) + " lies within " + ClipWhere(i - 1, prev) +
                            " (in order of start); clips may overlap only at their ends");
            // With clips at 0 to 3, 2 to 5 and 2.5 to 6, the third starts before the first has
            // ended, so three would play at once.
            if (i >= 2 && clip.start < placed[i - 2].End())
                return fail(ClipWhere(i, clip) + " overlaps two clips at once");
            if (clip.asset->Capabilities() != ClipCapability::Blending)
                return fail(ClipWhere(i, clip) + " overlaps " + ClipWhere(i - 1, prev) + ", but clips of kind \"" +
                            kind + "\" do not blend");
            // Both sides get the same length: clips at 0 to 3 and 2 to 5 overlap by 1 second, so
            // the first blends out over 1 and the second blends in over 1.
            const double overlap = prev.End() - clip.start;
            prev.blendOut = overlap;
            clip.blendIn = overlap;
        }
        for (const TimelineClip& clip : placed) lastEnd = std::max(lastEnd, clip.End());
        // The output keeps a plain pointer to the track. It must be taken before the move below,
        // and it stays good because moving the unique_ptr leaves the track itself in place.
        timeline->outputs_.push_back({track->name_, track.get(), track->BindingType()});
        timeline->tracks_.push_back(std::move(track));
    }
    // A given duration wins, even over clips that end later. With clips ending at 5, "duration": 6
    // gives 6 and no duration gives 5; with neither clips nor a duration it is 0.
    timeline->duration_ = duration >= 0.0 ? duration : lastEnd;
    return timeline;
}

std::shared_ptr<Asset> Timeline::Load(const std::string& /*name*/, const Json& data, std::string& error) {
    return FromJson(data, error);
}

}  // namespace engine

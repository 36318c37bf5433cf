#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Serial.h"
#include "engine/sequencer/TimelineClipAsset.h"
#include "engine/sequencer/TimelineTrack.h"

namespace engine {

// The track kinds timelines may name, each with its clip kind, listed by
// each library in its one registration function (before content is read).
//   TimelineTrackKinds::Register<DoorTrack, DoorClip>("DoorTrack");
// Both classes are default-constructible; a class with a Visit member reads
// the "fields" of the track or clip strictly (an unknown member is a fault),
// one without takes no fields.
class TimelineTrackKinds {
public:
    using TrackFactory = std::function<std::unique_ptr<TimelineTrack>(const Json& fields, std::string& error)>;
    using ClipFactory = std::function<std::shared_ptr<TimelineClipAsset>(const Json& fields, std::string& error)>;

    template <class Track, class Clip>
    static void Register(const std::string& kind) {
        static_assert(std::is_base_of_v<TimelineTrack, Track>, "a track kind derives from TimelineTrack");
        static_assert(std::is_base_of_v<TimelineClipAsset, Clip>, "a clip kind derives from TimelineClipAsset");
        RegisterFactories(
            kind,
            [](const Json& fields, std::string& error) -> std::unique_ptr<TimelineTrack> {
                auto t = std::make_unique<Track>();
                if (!ReadFields(fields, *t, error)) return nullptr;
                return t;
            },
            [](const Json& fields, std::string& error) -> std::shared_ptr<TimelineClipAsset> {
                auto c = std::make_shared<Clip>();
                if (!ReadFields(fields, *c, error)) return nullptr;
                return c;
            });
    }
    static void RegisterFactories(const std::string& kind, TrackFactory track, ClipFactory clip);
    static bool IsRegistered(std::string_view kind);

    // A new track or clip of the kind with its fields from the data; none,
    // with the reason, on a fault.
    static std::unique_ptr<TimelineTrack> CreateTrack(const std::string& kind, const Json& fields, std::string& error);
    static std::shared_ptr<TimelineClipAsset> CreateClip(const std::string& kind, const Json& fields,
                                                         std::string& error);

private:
    template <class T>
    static bool ReadFields(const Json& fields, T& out, std::string& error) {
        if constexpr (Record<T>) {
            return ReadStrict(fields, out, error);
        } else {
            if (fields.is_object() && fields.empty()) return true;
            error = "this kind takes no fields";
            return false;
        }
    }
};

}  // namespace engine

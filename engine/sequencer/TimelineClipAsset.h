#pragma once

#include <memory>

#include "engine/core/EnumNames.h"
#include "engine/sequencer/TimelineBehaviour.h"

namespace engine {

// What a clip kind allows on its track.
enum class ClipCapability : int {
    None = 0,
    Blending = 1,  // clips may ease in and out and overlap to cross-fade
};

// The content of one clip of a custom track kind: a record read from the
// clip's "fields" (through its Visit member), which makes the clip's
// behaviour each time a director builds its graph.
class TimelineClipAsset {
public:
    virtual ~TimelineClipAsset() = default;
    // A fresh behaviour for one graph; the default does nothing.
    virtual std::unique_ptr<TimelineBehaviour> CreateBehaviour() const;
    virtual ClipCapability Capabilities() const { return ClipCapability::None; }
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ClipCapability, {engine::ClipCapability::None, "None"},
                  {engine::ClipCapability::Blending, "Blending"})

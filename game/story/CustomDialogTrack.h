#pragma once

#include "engine/sequencer/TimelineTrack.h"

// A cut-scene track that shows dialog lines on a bubble (DialogDisplay); its
// clips are CustomDialogClips, its mixer a CustomDialogMixerBehaviour.
// Registered as the track kind "CustomDialogTrack".
class CustomDialogTrack : public engine::TimelineTrack {
public:
    const engine::ClassInfo* BindingType() const override;
    std::unique_ptr<engine::TimelineBehaviour> CreateMixer() const override;
    engine::Color TrackColor() const override { return engine::Color(0.8f, 0.3f, 0.4f, 1.0f); }
    // The bubble's "text" and "cloud" when the track is bound to one; nothing
    // at all otherwise.
    void GatherProperties(const engine::TimelineDirector& director, engine::TimelineProperties& driver) const override;
};

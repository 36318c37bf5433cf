/*
 * Connects dialog tracks to the sequencer by naming the bubble class they bind to, creating their
 * mixer and listing the bubble fields they drive.
 */
#include "game/story/CustomDialogTrack.h"

#include "engine/sequencer/TimelineDirector.h"
#include "engine/sequencer/TimelineProperties.h"
#include "game/story/CustomDialogMixerBehaviour.h"
#include "game/story/DialogDisplay.h"

const engine::ClassInfo* CustomDialogTrack::BindingType() const {
    return &DialogDisplay::StaticClass();
}

// A new mixer per call, as a mixer holds the saved look of a single bubble.
std::unique_ptr<engine::TimelineBehaviour> CustomDialogTrack::CreateMixer() const {
    return std::make_unique<CustomDialogMixerBehaviour>();
}

void CustomDialogTrack::GatherProperties(const engine::TimelineDirector& director,
                                         engine::TimelineProperties& driver) const {
    auto* display = dynamic_cast<DialogDisplay*>(director.GetBinding(this));
    if (!display) return;
    // These names match the ones DialogDisplay::Bind registers for the two fields.
    driver.Add(display, "text");
    driver.Add(display, "cloud");
    engine::TimelineTrack::GatherProperties(director, driver);
}

#pragma once

namespace engine {

// Registers the cut-scene sequencer's director component and its asset kind
// ("timelines"). Track kinds are registered by the code that defines them
// (TimelineTrackKinds), before content is read.
void RegisterSequencerClasses();

}  // namespace engine

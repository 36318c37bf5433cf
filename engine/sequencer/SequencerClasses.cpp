/*
 * Puts TimelineDirector in the class registry and makes Timeline::Load the reader behind the
 * "timelines" asset kind.
 */
#include "engine/sequencer/SequencerClasses.h"

#include "engine/core/Reflection.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/sequencer/Timeline.h"
#include "engine/sequencer/TimelineDirector.h"

namespace engine {

void RegisterSequencerClasses() {
    ClassRegistry::Register<TimelineDirector>();
    AssetCatalogue::RegisterKind("timelines", &Timeline::Load);
}

}  // namespace engine

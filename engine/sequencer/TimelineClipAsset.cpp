/*
 * Gives clip kinds with no code of their own a behaviour whose hooks do nothing.
 */
#include "engine/sequencer/TimelineClipAsset.h"

namespace engine {

std::unique_ptr<TimelineBehaviour> TimelineClipAsset::CreateBehaviour() const {
    return std::make_unique<TimelineBehaviour>();
}

}  // namespace engine

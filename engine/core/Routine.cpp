/*
 * Destroys a routine's coroutine with its state, unless it is mid-step.
 */
#include "engine/core/Routine.h"

namespace engine {

RoutineState::~RoutineState() {
    if (handle && !Running()) handle.destroy();
}

bool RoutineHandle::IsRunning() const { return state_ && !state_->finished; }

}  // namespace engine

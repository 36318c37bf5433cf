#pragma once

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

// Code attached to a state of a controller. Each animator makes its own
// instances from the controller's data, one per state entry, with the fields
// read as a record (a Visit member); the class is listed with
// StateMachineBehaviourRegistry::Register.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // The first frame of the state (the start of the transition into it).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    // Every frame between enter and exit.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    // The last frame of the state (the end of the transition out of it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

}  // namespace engine

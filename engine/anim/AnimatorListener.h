#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

// What an animator tells whoever runs it, as playback moves through its states.
// Enter comes on the first frame of a state (the start of a transition into it),
// exit on its last (the end of the transition out of it), update on every
// frame in between, and clip events when playback passes their times.
class AnimatorListener {
public:
    virtual ~AnimatorListener() = default;
    virtual void OnStateEnter(int /*layer*/, int /*state*/, const AnimatorStateInfo& /*info*/) {}
    virtual void OnStateUpdate(int /*layer*/, int /*state*/, const AnimatorStateInfo& /*info*/) {}
    virtual void OnStateExit(int /*layer*/, int /*state*/, const AnimatorStateInfo& /*info*/) {}
    virtual void OnAnimationEvent(const AnimationEventDesc& /*event*/, const AnimatorStateInfo& /*info*/) {}
};

}  // namespace engine

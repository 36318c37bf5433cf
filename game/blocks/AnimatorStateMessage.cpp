/*
 * Sends the configured messages as an animator state is entered, updated and left. The `called`
 * flag of each entry links the callbacks: entering clears it, and an update entry fires only while
 * it is clear.
 */
#include "game/blocks/AnimatorStateMessage.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void AnimatorStateMessage::Send(engine::Animator& animator, const std::string& message) {
    // Every component with a handler of that name gets it; none is an error line.
    animator.gameObject()->SendMessage(message);
}

void AnimatorStateMessage::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    for (MessageData& e : eventsData) {
        // Cleared for every entry, whatever its trigger, so update entries can fire again on each
        // new visit.
        e.called = false;
        if (e.triggerType != TriggerType::StateEnter) continue;
        Send(animator, e.eventName);
        e.called = true;
    }
}

void AnimatorStateMessage::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int) {
    for (MessageData& e : eventsData) {
        if (e.triggerType != TriggerType::StateUpdate || e.called) continue;
        // The comparison is strict: with triggerTime 0.5, an update at 0.5 sends nothing and one
        // at 0.53 sends once. If the state ends before that point, the message is not sent.
        if (stateInfo.normalizedTime > e.triggerTime) {
            Send(animator, e.eventName);
            e.called = true;
        }
    }
    // An empty text counts as blank too, as all_of is true for an empty range. The unsigned char
    // parameter keeps isspace defined for negative char values.
    const bool blank = std::all_of(stateUpdateMessage.begin(), stateUpdateMessage.end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; });
    if (!blank) Send(animator, stateUpdateMessage);
}

void AnimatorStateMessage::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    for (MessageData& e : eventsData) {
        if (e.triggerType != TriggerType::StateExit) continue;
        Send(animator, e.eventName);
        e.called = true;
    }
}

#pragma once

#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Serial.h"

// Sits on a state of an animation controller and sends named messages to the
// animated object's components when the state is entered, when its playback
// first passes a point, on every update, or when it is exited. Receivers find
// the state through engine::Animator::MessageStateInfo().
class AnimatorStateMessage : public engine::StateMachineBehaviour {
public:
    enum class TriggerType : int { StateEnter = 0, StateExit = 1, StateUpdate = 2 };

    struct MessageData {
        TriggerType triggerType = TriggerType::StateEnter;
        std::string eventName;
        float triggerTime = 0.0f;  // normalized state time an update entry must pass
        bool called = false;       // run-time: fired during this visit of the state

        template <class V>
        void Visit(V& v) {
            v("triggerType", triggerType);
            v("eventName", eventName);
            v("triggerTime", triggerTime);
        }
    };

    std::vector<MessageData> eventsData;
    std::string stateUpdateMessage;  // sent on every update when not blank

    template <class V>
    void Visit(V& v) {
        v("eventsData", eventsData);
        v("stateUpdateMessage", stateUpdateMessage);
    }

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    static void Send(engine::Animator& animator, const std::string& message);
};

ENGINE_ENUM_NAMES(AnimatorStateMessage::TriggerType, {AnimatorStateMessage::TriggerType::StateEnter, "StateEnter"},
                  {AnimatorStateMessage::TriggerType::StateExit, "StateExit"},
                  {AnimatorStateMessage::TriggerType::StateUpdate, "StateUpdate"})

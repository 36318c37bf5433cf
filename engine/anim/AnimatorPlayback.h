#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorListener.h"
#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

// One running copy of a controller: its parameter values and, per layer, the
// state it plays, how far it is, and any transition under way. Stepped by hand.
class AnimatorPlayback {
public:
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *controller_; }
    void SetListener(AnimatorListener* listener) { listener_ = listener; }

    // Parameters by name or index. A name the controller lacks, or a value of
    // the wrong type, is a warning and changes nothing.
    int ParameterIndex(std::string_view name) const { return controller_->FindParameter(name); }
    void SetFloat(std::string_view name, float value) {
        SetFloat(Checked(name, AnimatorControllerParameterType::Float), value);
    }
    void SetInteger(std::string_view name, int value) {
        SetInteger(Checked(name, AnimatorControllerParameterType::Int), value);
    }
    void SetBool(std::string_view name, bool value) {
        SetBool(Checked(name, AnimatorControllerParameterType::Bool), value);
    }
    void SetTrigger(std::string_view name) { SetTrigger(Checked(name, AnimatorControllerParameterType::Trigger)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(Checked(name, AnimatorControllerParameterType::Trigger)); }
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // bools and triggers
    void SetFloat(int index, float value);
    void SetInteger(int index, int value);
    void SetBool(int index, bool value);
    void SetTrigger(int index);
    void ResetTrigger(int index);

    // Multiplies every state's speed.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Advances every layer by `dt` seconds.
    void Update(float dt);

    int LayerCount() const { return int(layers_.size()); }
    // Before the first update the default state, at time 0.
    AnimatorStateInfo CurrentStateInfo(int layer) const;
    // The destination of the transition under way; an empty record otherwise.
    AnimatorStateInfo NextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int CurrentState(int layer) const;

    // Jumps to a state at the next update (its start, or the given normalized time).
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    // Back to the default states and parameters, as new.
    void Rebind();

private:
    struct Param {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Layer {
        int current = -1;
        float time = 0.0f;  // normalized
        bool started = false;
        bool entered = false;  // entered during the running update
        int next = -1;
        float nextTime = 0.0f;
        float elapsed = 0.0f;   // seconds into the transition
        float duration = 0.0f;  // seconds the transition lasts
        int playState = -1;     // a Play waiting for the next update
        float playTime = 0.0f;
    };

    int Checked(std::string_view name, AnimatorControllerParameterType type) const;
    float StateSpeed(const AnimatorStateDesc& s) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    const AnimatorTransitionDesc* FindTransition(int layerIndex, float before, float after) const;
    bool ConditionsHold(const AnimatorTransitionDesc& t) const;
    static bool ExitTimePassed(const AnimatorTransitionDesc& t, const AnimatorStateDesc& s, float before, float after);
    void FireEvents(int layer, int state, float before, float after, bool fromStart);
    void Enter(int layerIndex, Layer& layer, int state, float time);
    void UpdateLayer(int layerIndex, float dt);

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorListener* listener_ = nullptr;
    std::vector<Param> params_;
    std::vector<Layer> layers_;
    float speed_ = 1.0f;
};

}  // namespace engine

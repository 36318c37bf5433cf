#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/AnimatorListener.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode : int { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

// Plays a controller on its object: after every Update (or every physics step
// in AnimatePhysics) it moves the state machine on, calls the behaviours of
// the states it passes through and, for each clip event passed, the handler
// of that name on its object's components (an error line when none has it).
// Disabling it and enabling it again starts the machine afresh.
//
// Scene data: "runtimeAnimatorController" ({"asset": "name"}), "speed", "updateMode".
class Animator final : public Component {
    ENGINE_COMPONENT(Animator, Component)

public:
    static void Bind(ClassBuilder<Animator>& b);
    Animator();
    ~Animator() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // The same by hash (AnimatorStringToHash of the name).
    void SetTrigger(int id);
    void SetBool(int id, bool value);
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    int LayerCount() const;
    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
    void Rebind();

    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    const std::shared_ptr<AnimatorControllerAsset>& RuntimeAnimatorController() const {
        return runtimeAnimatorController;
    }
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorControllerAsset> controller);

    // Steps the machine by `dt` seconds; the animator system calls it every frame.
    void Update(float dt);

    // Behaviours of the states, made from the controller's data.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& state : behaviours_)
            for (const auto& b : state)
                if (auto t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& state : behaviours_)
            for (const auto& b : state)
                if (auto t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    // The state a behaviour's message is about, while an animator is calling
    // its behaviours (handlers reached by name take no state argument).
    static const AnimatorStateInfo* MessageStateInfo();

    std::shared_ptr<AnimatorControllerAsset> runtimeAnimatorController;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    class Relay;
    AnimatorPlayback* Playback() const;
    void CallEvent(const AnimationEventDesc& event);

    mutable std::unique_ptr<AnimatorPlayback> playback_;
    mutable const AnimatorController* playing_ = nullptr;
    mutable std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // by state, layers in a row
    mutable std::vector<int> layerStart_;  // index of each layer's first state in behaviours_
    mutable std::unique_ptr<Relay> relay_;
    bool registered_ = false;
    bool wasEnabled_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorUpdateMode, {engine::AnimatorUpdateMode::Normal, "Normal"},
                  {engine::AnimatorUpdateMode::AnimatePhysics, "AnimatePhysics"},
                  {engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"})

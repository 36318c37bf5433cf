#pragma once

namespace engine {

class Scene;
class GameObject;

// An engine subsystem that the world steps at fixed points of the frame
// (physics, navigation agents, animators, audio).
class System {
public:
    virtual ~System() = default;
    virtual void FrameStart(float /*dtSeconds*/) {} // right after the clocks advance (input)
    virtual void FixedStep(float /*dtSeconds*/) {}  // after FixedUpdate, once per physics step
    virtual void Update(float /*dtSeconds*/) {}     // after Update
    virtual void LateUpdate(float /*dtSeconds*/) {} // after LateUpdate
    virtual void SceneLoaded(Scene& /*scene*/) {}   // after a scene's objects are awake
    virtual void ObjectDestroyed(GameObject& /*object*/) {}  // before it is freed
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/System.h"

namespace engine {

class Animator;
class Constraint;
class World;

// Moves a world's animators on after Update (or in the physics step, or by
// real time, as each asks) and settles the constraints after LateUpdate.
class AnimatorSystem final : public System {
public:
    static AnimatorSystem& Of(World& world);

    void FixedStep(float dtSeconds) override;
    void Update(float dtSeconds) override;
    void LateUpdate(float dtSeconds) override;

    void Register(Animator& a);
    void Unregister(Animator& a);
    void Register(Constraint& c);
    void Unregister(Constraint& c);

    std::size_t AnimatorCount() const { return animators_.size(); }

private:
    template <class T>
    static void Remove(std::vector<T*>& list, T* item);
    // Steps the animators of one update mode; the list may change while it runs.
    void Step(int mode, float dt);

    std::vector<Animator*> animators_;
    // Position constraints go first, so a look-at aims from where its object now is.
    std::vector<Constraint*> positions_;
    std::vector<Constraint*> lookAts_;
};

}  // namespace engine

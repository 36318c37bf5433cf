#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

// The one helper behind every `Class::Instance()`: the world keeps a handle
// to the registered T. Registering replaces any earlier one, so the one
// registered last wins; a registered T that has been destroyed counts as
// missing, and reading then finds the first live T in the loaded scenes (and
// the persistent objects) and keeps it. With no world, or none to find, it
// reads as none.
template <class T>
class SceneInstance {
public:
    // Makes `self` the registered T of its own world.
    static void Register(T& self) {
        World* w = self.gameObject() ? self.gameObject()->GetWorld() : nullptr;
        if (!w) w = World::Current();
        if (w) w->Slots().template Get<SceneInstance>().cached_ = &self;
    }

    static Ref<T> Get() {
        World* w = World::Current();
        if (!w) return {};
        Ref<T>& cached = w->Slots().template Get<SceneInstance>().cached_;
        if (!cached) cached = w->template FindFirstObjectOfType<T>();
        return cached;
    }

private:
    Ref<T> cached_;
};

}  // namespace engine

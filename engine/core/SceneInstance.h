#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <cstdint>
#include <optional>

namespace engine {

// The one helper behind every `Class::Instance()`: the world keeps a handle
// to the registered T. Registering replaces any earlier one, so the one
// registered last wins; a registered T that has been destroyed counts as
// missing, and reading then finds the first live T in the loaded scenes (and
// the persistent objects) and keeps it. With no world, or none to find, it
// reads as none. A search that found none is not made again until the world's
// objects change (World::ObjectsVersion), so asking every frame for an
// instance a scene lacks costs no walk over the scene.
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
        SceneInstance& slot = w->Slots().template Get<SceneInstance>();
        if (slot.cached_) return slot.cached_;
        const std::uint64_t version = w->ObjectsVersion();
        if (slot.missedAt_ && *slot.missedAt_ == version) return {};
        slot.cached_ = w->template FindFirstObjectOfType<T>();
        if (slot.cached_)
            slot.missedAt_.reset();
        else
            slot.missedAt_ = version;
        return slot.cached_;
    }

private:
    Ref<T> cached_;
    std::optional<std::uint64_t> missedAt_;  // the objects' version of the last search that found none
};

}  // namespace engine

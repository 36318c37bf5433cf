#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class World;
template <class T>
class Ref;

// Thrown when code goes through a handle whose target is gone. The frame loop
// catches it like any other exception from a callback and logs it.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything that lives in a scene: game objects and components.
// Handles (`Ref<T>`) share the object's life block, which is cleared when the
// object is really destroyed, so every handle then reads as none.
class Object : public LogContext {
public:
    // The object's side block: what handles share (the target, cleared when
    // the object is really destroyed) and the cold bookkeeping kept off the
    // object itself, so that a component's own fields start on the same
    // cache line as its virtual table pointer.
    struct Life {
        Object* target = nullptr;
        std::uint64_t instanceId = 0;
        // A component's places in the world's per-frame lists (-1: not in it).
        struct ListSlots {
            int start = -1, update = -1, lateUpdate = -1, fixedUpdate = -1;
        } listSlots;
    };

    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& LifeBlock() const { return life_; }
    std::uint64_t InstanceId() const { return life_->instanceId; }

    // Marked for destruction at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // ---- Object-model conveniences that act on the current world ----
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    template <class T>
    static void Destroy(const Ref<T>& ref, float delaySeconds = 0.0f) {
        Destroy(static_cast<Object*>(ref.Get()), delaySeconds);
    }

private:
    std::shared_ptr<Life> life_;  // first: the flags below and a component's own fill the tail

protected:
    friend class World;
    friend class GameObject;
    void KillLife();
    bool pendingDestroy_ = false;
};

}  // namespace engine

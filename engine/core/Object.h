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
    struct Life {
        Object* target = nullptr;
    };

    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& LifeBlock() const { return life_; }
    std::uint64_t InstanceId() const { return instanceId_; }

    // Marked for destruction at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // ---- Object-model conveniences that act on the current world ----
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    template <class T>
    static void Destroy(const Ref<T>& ref, float delaySeconds = 0.0f) {
        Destroy(static_cast<Object*>(ref.Get()), delaySeconds);
    }

protected:
    friend class World;
    friend class GameObject;
    void KillLife();
    bool pendingDestroy_ = false;

private:
    std::shared_ptr<Life> life_;
    std::uint64_t instanceId_;
};

}  // namespace engine

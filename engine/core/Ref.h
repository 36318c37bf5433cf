#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// A handle to a scene object or component. It reads as none once its target
// has been destroyed; going through a none handle throws MissingReferenceError.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.LifeBlock()), ptr_(other.Raw()) {}

    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    T* Get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw MissingReferenceError(life_ ? "The object behind this reference has been destroyed."
                                                  : "The reference is not set to an object.");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    // True when the handle once pointed at something that is gone now.
    bool WasDestroyed() const { return life_ && !life_->target; }

    void Reset(T* target = nullptr) {
        if (target) {
            life_ = static_cast<const Object*>(target)->LifeBlock();
            ptr_ = target;
        } else {
            life_.reset();
            ptr_ = nullptr;
        }
    }

    // Downcast (dynamic); none when the target is of another type.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    const std::shared_ptr<Object::Life>& LifeBlock() const { return life_; }
    T* Raw() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<Object::Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.Raw()); }
};

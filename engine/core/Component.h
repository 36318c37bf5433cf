#pragma once

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
class World;

// Base of every component attached to a scene object. The world calls the
// lifecycle callbacks in the documented frame order; override them public or
// protected.
class Component : public Object {
public:
    using ThisClass = Component;
    static const ClassInfo& StaticClass();
    virtual const ClassInfo& GetClass() const { return StaticClass(); }

    Component();
    ~Component() override;

    // Components come from the block pool whatever makes them (AddComponent,
    // the loader, instantiation), so the components of one class made in a
    // row lie side by side, and the frame's walk over them stays in cache.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

    // ---- lifecycle ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // ---- physics callbacks, dispatched after each physics step ----
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsPendingDestroy() const;  // this component or its object is marked for destruction

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // ---- routines ----
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // ---- timed invocation and messages, by handler name ----
    void Invoke(const std::string& method, float delaySeconds);
    void InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;
    void SendMessage(const std::string& method, const Value& arg = {}) const;

    std::string DescribeForLog() const override;

    // ---- content checks ----
    // Called by the scene loader once every object and field of the file is
    // read (before any Awake). A component whose data breaks a rule of its
    // own returns false with `error` saying why; the load then fails with a
    // content error naming the file, the object and the component.
    virtual bool Validate(std::string& /*error*/) const { return true; }

    // ---- engine internals ----
    using Slots = Life::ListSlots;
    Slots& ListSlots() { return LifeBlock()->listSlots; }
    bool Awoken() const { return awoken_; }
    bool Started() const { return started_; }

private:
    friend class GameObject;
    friend class World;
    friend class SceneLoader;
    // The flags first: they fill the tail of Object, so the first field of a
    // derived component sits 40 bytes in, on the first cache line.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    mutable bool hasRoutines_ = false;  // it may own routines: stopping them needs a scan
    mutable bool hasInvokes_ = false;   // it may have timed invokes
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine

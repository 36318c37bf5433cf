#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneHost.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSlots.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;
class SceneRuntime;
class AssetCatalogue;
class TaskCore;

struct WorldOptions {
    std::unique_ptr<Clock> clock;  // a FakeClock when none is given
    std::uint32_t seed = 0;
};

// The runtime: every object, the frame loop, the clocks, routines, timed
// invokes, scenes and engine systems. One world is current at a time; game
// code reaches it through the static conveniences (Time, SceneManager,
// Object::Destroy, ...).
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static World& Require();  // throws when there is no world

    // ---- frames ----
    void Tick();                 // one frame, reading the clock
    void Step(double dtSeconds); // advances the fake clock, then one frame
    void RunFor(double seconds, double dtSeconds);
    Clock& GetClock() { return *clock_; }
    FakeClock* Fake() { return fake_; }
    TimeState& TimeData() { return time_; }
    bool InFrame() const { return inFrame_; }

    // ---- edit mode ----
    // While a scene is being edited only components of classes marked to run
    // in edit mode get their callbacks, and frames run no fixed steps and no
    // systems (no physics, input or audio), so what gets saved is what the
    // scene data and the authoring commands made, not what play made of it.
    // Set it before loading: it decides how components are woken.
    void SetEditMode(bool on) { editMode_ = on; }
    bool IsEditMode() const { return editMode_; }
    bool RunsCallbacks(const Component& c) const { return !editMode_ || c.GetClass().RunsInEditMode(); }

    // ---- content and scenes ----
    // The scene folder's runtime and asset catalogue (include their headers).
    AssetCatalogue& Assets() { return scenes_->Assets(); }
    SceneRuntime& Scenes() { return scenes_->Runtime(); }
    SceneHost& SceneHosting() { return *scenes_; }
    // Scene singletons and static events of this world (see SceneInstance).
    WorldSlots& Slots() { return slots_; }

    // ---- objects ----
    GameObject* CreateGameObject(std::string name = "GameObject");
    // A copy of `original` and its children with every reference inside the
    // tree remapped to the copy; Awake and OnEnable of the copy run inside the
    // call, Start on the next frame's update phase.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
        GameObject* copy = Instantiate(*original.gameObject(), parent, worldPositionStays);
        return static_cast<T*>(CounterpartOf(original, *copy));
    }
    template <class T>
    T* Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
        GameObject* copy = Instantiate(*original.gameObject(), position, rotation, parent);
        return static_cast<T*>(CounterpartOf(original, *copy));
    }

    void Destroy(Object* object, float delaySeconds = 0.0f);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    // Objects of the loaded scenes (and the persistent ones), depth first in
    // scene order; inactive ones only when asked.
    void ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive = false) const;
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(
            [&](GameObject& g) {
                for (const auto& c : g.Components())
                    if (auto t = dynamic_cast<T*>(c.get())) {
                        found = t;
                        return false;
                    }
                return true;
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(
            [&](GameObject& g) {
                for (const auto& c : g.Components())
                    if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    GameObject* FindByName(std::string_view name) const;  // active objects only
    std::size_t ObjectCount() const { return objects_.size(); }
    // Moves on whenever a component may have joined what a search of the
    // active objects walks (an object made, loaded, cloned, activated or moved,
    // a component added), so a search that found nothing need not run again
    // until it changes. Destruction leaves it: it takes, never adds.
    std::uint64_t ObjectsVersion() const { return objectsVersion_; }

    // ---- systems ----
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        AddSystemImpl(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Adds the system of type T the first time it is asked for.
    template <class T>
    T* EnsureSystem() {
        if (T* s = GetSystem<T>()) return s;
        return AddSystem(std::make_unique<T>());
    }

    void SetApplicationFocus(bool hasFocus);

    // ---- used by components and the scene loader ----
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(const Component& owner);
    std::size_t RunningRoutineCount() const;

    // Tasks (engine::Task): every one is tracked until done, its continuations
    // run in the frame's task phase, and a failure nobody awaits is logged.
    void TrackTask(std::shared_ptr<TaskCore> task);
    void PostContinuation(std::shared_ptr<TaskCore> task);
    void WatchUnobservedFailure(std::shared_ptr<TaskCore> task);
    void CancelTasksOf(const Component& owner);
    std::size_t RunningTaskCount() const;

    void AddInvoke(Component& owner, const std::string& method, float delaySeconds, float repeatSeconds);
    void CancelInvokes(const Component& owner, const std::string* method);
    bool IsInvoking(const Component& owner, const std::string* method) const;

    // Runs `fn` guarded: an exception is logged as an error with the context.
    static void Guard(const LogContext* context, const std::function<void()>& fn);

    // Registers a new object tree with the world (scene loads, instantiation).
    void Adopt(std::unique_ptr<GameObject> object, Scene* scene);
    // Awake and OnEnable for a fresh tree, object by object, in order.
    void Activate(const std::vector<GameObject*>& objects);
    void OnActiveChanged(GameObject& object);   // after activeInHierarchy changed
    void OnEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);
    void ReparentScene(GameObject& object, Scene* scene);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    const std::vector<std::unique_ptr<System>>& Systems() const { return systems_; }
    // The systems as they are now, to step while one may add another.
    std::vector<System*> SystemsSnapshot() const;
    Component* CounterpartOf(const Component& original, GameObject& copyRoot) const;

    // Objects cloned from templates kept outside the scenes.
    GameObject* AdoptTemplate(std::unique_ptr<GameObject> root);

private:
    struct CallbackList {
        std::vector<Component*> items;
        bool dirty = false;
        void Add(Component* c, int& slot);
        void Remove(int& slot);
        void Compact(int Component::Slots::*slot);
    };
    struct Invocation {
        Ref<Component> owner;
        std::string method;
        double due = 0;
        double repeat = -1;
        std::uint64_t id = 0;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    void AddSystemImpl(std::unique_ptr<System> system);
    void RunFixedStep();
    void EditFrame();
    void RunStarts();
    // The hook as a template argument: a plain virtual call per component.
    template <void (Component::*Hook)()>
    void RunList(CallbackList& list, int Component::Slots::*slot);
    void RunRoutines();
    void RunInvokes();
    void RunTasks();
    void DropTasks();
    void EndOfFrame();
    void ResumeRoutine(std::size_t slot);
    void FinishRoutineStep(std::size_t slot);
    void EndRoutine(RoutineState& state);
    void CompactRoutines();
    void AwakeAndEnable(const std::vector<GameObject*>& objects);
    void EnterEnabled(Component& c);
    void LeaveEnabled(Component& c);
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject& root);
    void DestroyComponent(Component& c);
    void Free(GameObject& object);
    // Clones `original` into the parent's scene (or the active one) and hangs
    // the copy under `parent`; no callbacks run yet.
    GameObject* CloneUnder(const GameObject& original, Transform* parent, std::vector<GameObject*>& created);
    void CloneTree(const GameObject& original, std::vector<GameObject*>& created,
                   std::unordered_map<const Object*, Object*>& map, GameObject*& root);

    WorldSlots slots_;  // first, so it outlives the teardown of everything below
    std::unique_ptr<Clock> clock_;
    FakeClock* fake_ = nullptr;
    TimeState time_;
    bool inFrame_ = false;
    bool tearingDown_ = false;
    bool editMode_ = false;
    std::uint64_t objectsVersion_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<const GameObject*, std::size_t> objectIndex_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<std::unique_ptr<System>> systems_;

    CallbackList starts_, updates_, lateUpdates_, fixedUpdates_;
    // The routine scheduler: a slot's handle is cleared when its routine ends.
    // The slot carries a copy of the wait, taken right after each step, so
    // the frame's readiness check reads this list alone and touches a
    // routine's coroutine frame only to resume it.
    // Who owns each routine and its handles' block sit in a list of their
    // own, in step with the slots, so the slots stay small.
    struct RoutineSlot {
        Routine::Handle handle;
        Routine::WaitPoint at;
        Routine::WaitKind wait = Routine::WaitKind::None;
    };
    struct RoutineOwner {
        const Component* owner = nullptr;
        std::shared_ptr<RoutineState> state;
    };
    std::vector<RoutineSlot> routines_;
    std::vector<RoutineOwner> routineOwners_;
    std::size_t routinesEnded_ = 0;  // slots cleared since the last compaction
    std::vector<Invocation> invokes_;
    std::vector<std::shared_ptr<TaskCore>> tasks_, continuations_;
    // Failures nobody awaited yet: those of this frame, and those of the last,
    // which are reported in this frame's task phase unless awaited by then.
    std::vector<std::shared_ptr<TaskCore>> unobservedNew_, unobservedDue_;
    std::uint64_t nextInvokeId_ = 1;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;

    std::unique_ptr<SceneHost> scenes_;
};

// Object-model conveniences on the current world.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return World::Require().Instantiate(original, parent, worldPositionStays);
}
template <class T>
T* Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
    return World::Require().Instantiate(original, position, rotation, parent);
}
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindFirstObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine

/*
 * Takes objects and components through waking, enabling, disabling and destruction. Activation
 * settles the activeInHierarchy_ flags first, then wakes and enables components; EnterEnabled and
 * LeaveEnabled put them on and off the callback lists the frame walks. Destroy queues its target,
 * and EndOfFrame empties the queue. Game callbacks can change the world at nearly every step, so
 * flags are set before the call they guard, and handles are checked again after it.
 */
#include "engine/core/World.h"

#include "engine/core/WorldInternal.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {

using namespace world_detail;

// ---------------------------------------------------------------- enabling

void World::EnterEnabled(Component& c) {
    // With LeaveEnabled, keeps OnEnable and OnDisable strictly paired; the flag is set before the
    // callback, so a nested call returns here.
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    Guarded(&c, [&] { c.OnEnable(); });
    // OnEnable may have disabled the component or deactivated its object; then it must not be
    // listed.
    if (!c.enableCalled_ || !c.IsActiveAndEnabled()) return;
    const HookFlags& h = c.GetClass().Hooks();
    if (c.started_) {
        if (h.update) updates_.Add(&c, c.ListSlots().update);
        if (h.lateUpdate) lateUpdates_.Add(&c, c.ListSlots().lateUpdate);
        if (h.fixedUpdate) fixedUpdates_.Add(&c, c.ListSlots().fixedUpdate);
    } else if (h.start || h.update || h.lateUpdate || h.fixedUpdate) {
        // A component with just an update hook also goes through the start list, since RunStarts
        // is what sets started_ and moves it on to the phase lists.
        starts_.Add(&c, c.ListSlots().start);
    }
}

void World::LeaveEnabled(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    // Off the lists before OnDisable runs. Remove ignores a slot of -1, so it does not matter
    // which lists the component was on.
    starts_.Remove(c.ListSlots().start);
    updates_.Remove(c.ListSlots().update);
    lateUpdates_.Remove(c.ListSlots().lateUpdate);
    fixedUpdates_.Remove(c.ListSlots().fixedUpdate);
    Guarded(&c, [&] { c.OnDisable(); });
}

// ---------------------------------------------------------------- activation

namespace {
// Trusts the parent's settled flag, so the parent must be handled before the child;
// OnActiveChanged gets that from its preorder walk.
bool ParentActive(const GameObject& g) {
    Transform* p = g.transform()->Parent();
    return !p || p->gameObject()->ActiveInHierarchy();
}
// From the own flags up the chain rather than from the parent's settled
// flag: in a scene file a child may come before its parent.
bool ActiveUpTheChain(const GameObject& g) {
    for (const Transform* t = g.transform(); t; t = t->Parent())
        if (!t->gameObject()->ActiveSelf()) return false;
    return true;
}
}  // namespace

// Expects objects already linked to their parents; their order in the list is free.
void World::Activate(const std::vector<GameObject*>& objects) {
    // Flags first, so an Awake that searches the scene finds objects whose
    // own Awake has not run yet. Each object of the list is settled once, from
    // the top of its chain down, so a deep chain costs no more than a wide tree.
    // A single object (one made in code) needs no bookkeeping for that.
    ++objectsVersion_;
    if (objects.size() == 1) {
        objects.front()->activeInHierarchy_ = ActiveUpTheChain(*objects.front());
        AwakeAndEnable(objects);
        return;
    }
    std::unordered_map<const GameObject*, bool> settled;  // the list's objects: flag set yet?
    settled.reserve(objects.size());
    for (GameObject* g : objects) settled.emplace(g, false);
    std::vector<GameObject*> chain;
    for (GameObject* g : objects) {
        chain.clear();
        GameObject* above = g;
        while (above) {
            auto it = settled.find(above);
            // Stops at an object outside the list or at one settled by an earlier chain.
            if (it == settled.end() || it->second) break;
            it->second = true;
            chain.push_back(above);
            Transform* p = above->transform()->Parent();
            above = p ? p->gameObject() : nullptr;
        }
        // Above the chain: nothing, an object of the list settled already, or
        // an object outside the list (a live parent of an instantiated copy).
        bool active = !above || (settled.count(above) ? above->activeInHierarchy_ : ActiveUpTheChain(*above));
        // From the top down, so each flag builds on its parent's. For a list [child, parent] with
        // the parent switched off, the child's chain holds both: the parent is set to false, then
        // the child, and the parent's own turn finds nothing left to do.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            active = active && (*it)->activeSelf_;
            (*it)->activeInHierarchy_ = active;
        }
    }
    AwakeAndEnable(objects);
}

void World::AwakeAndEnable(const std::vector<GameObject*>& objects) {
    // Callbacks may destroy or deactivate what comes later; go by handles.
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    std::vector<Ref<Component>> comps;
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g || !g->activeInHierarchy_) continue;
        comps.clear();
        // Awake may add components and so change the list; OnComponentAdded wakes those itself.
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& rc : comps) {
            Component* c = rc.Get();
            if (!c || !g->activeInHierarchy_) continue;
            // Left unwoken, it gets no later callback either (enabling,
            // disabling and destruction all look at that).
            if (!RunsCallbacks(*c)) continue;
            // Awake runs once in a component's life; when its object is reactivated it is just
            // enabled again.
            if (!c->awoken_) {
                c->awoken_ = true;
                Guarded(c, [&] { c->Awake(); });
            }
            // Awake may have destroyed the component, disabled it or deactivated the object.
            if (rc.Get() && c->enabled_ && g->activeInHierarchy_) EnterEnabled(*c);
        }
    }
}

void World::OnActiveChanged(GameObject& object) {
    std::vector<GameObject*> subtree;
    Preorder(object, subtree);
    std::vector<GameObject*> turnedOn, turnedOff;
    for (GameObject* g : subtree) {
        bool now = g->activeSelf_ && ParentActive(*g);
        // Unchanged objects get no callbacks, such as a child that is itself switched off under a
        // parent being turned on.
        if (now == g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = now;
        (now ? turnedOn : turnedOff).push_back(g);
    }
    // Deactivation ends routines and tasks but leaves timed invokes scheduled; those are cancelled
    // on destruction.
    for (GameObject* g : turnedOff) {
        for (auto& c : g->components_) {
            StopRoutinesOf(*c);
            CancelTasksOf(*c);
            LeaveEnabled(*c);
        }
    }
    if (turnedOn.empty()) return;
    ++objectsVersion_;
    AwakeAndEnable(turnedOn);
}

void World::OnEnabledChanged(Component& c) {
    GameObject* g = c.gameObject_;
    // The new flag is simply kept; AwakeAndEnable reads it when the object becomes active.
    if (!g || !g->activeInHierarchy_ || !c.awoken_) return;
    if (c.enabled_) EnterEnabled(c);
    else LeaveEnabled(c);
}

void World::OnComponentAdded(Component& c) {
    ++objectsVersion_;
    GameObject* g = c.gameObject_;
    // On an inactive object the component waits for AwakeAndEnable to wake it.
    if (!g->activeInHierarchy_ || !RunsCallbacks(c)) return;
    // Awake may destroy the component, so a handle tells whether it is still there.
    Ref<Component> r(&c);
    c.awoken_ = true;
    Guarded(&c, [&] { c.Awake(); });
    if (r && c.enabled_ && g->activeInHierarchy_) EnterEnabled(c);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    // A delayed request does not mark the object, so it can still be destroyed sooner; the handle
    // then yields nothing. The delay runs on scaled time and stands still at a time scale of zero.
    if (delaySeconds > 0.0f) {
        delayedDestroy_.push_back({Ref<Object>(object), time_.time + delaySeconds});
        return;
    }
    // Repeated requests collapse into one queue entry.
    if (object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    pendingDestroy_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
    if (object) DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->template_) return;
    if (object->transform()->Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects.", object);
        return;
    }
    Scene* persistent = scenes_->PersistentScene();
    if (object->scene_ == persistent) return;
    RemoveRoot(*object);
    ReparentScene(*object, persistent);
    AddRoot(*object);
}

void World::EndOfFrame() {
    if (!delayedDestroy_.empty()) {
        for (std::size_t i = 0; i < delayedDestroy_.size();) {
            if (delayedDestroy_[i].due <= time_.time + kTimeEpsilon) {
                // Goes through the ordinary queue, so it is destroyed in the pass just below.
                if (Object* o = delayedDestroy_[i].target.Get()) Destroy(o, 0.0f);
                delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // OnDestroy may destroy more; those go in the same pass.
    for (int guard = 0; guard < 16 && !pendingDestroy_.empty(); ++guard) {
        // Moved out so that a Destroy made from OnDestroy fills a new list, taken by the next
        // round. After 16 rounds the rest stays queued for the next frame, so callbacks that keep
        // destroying cannot hang this one.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : batch)
            if (Object* o = r.Get()) DestroyNow(o);
    }
}

void World::DestroyNow(Object* object) {
    if (auto g = dynamic_cast<GameObject*>(object)) {
        if (g->template_) return;
        DestroyObjectTree(*g);
    } else if (auto c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying a transform is not allowed; destroy its game object instead.", c);
            // The transform lives on, so the mark that Destroy put on it is taken back.
            c->pendingDestroy_ = false;
            return;
        }
        DestroyComponent(*c);
    }
}

// Works in whole passes over the subtree, so every OnDisable comes before the first OnDestroy, and
// nothing is freed until the callbacks and systems are done.
void World::DestroyObjectTree(GameObject& root) {
    std::vector<GameObject*> subtree;
    Preorder(root, subtree);
    // Marked up front, so a Destroy from a callback on an object of this tree queues nothing.
    for (GameObject* g : subtree) g->pendingDestroy_ = true;
    for (GameObject* g : subtree)
        for (auto& c : g->components_) {
            StopRoutinesOf(*c);
            CancelTasksOf(*c);
            CancelInvokes(*c, nullptr);
            LeaveEnabled(*c);
        }
    for (GameObject* g : subtree)
        for (auto& c : g->components_)
            if (c->awoken_) {
                // Cleared first so OnDestroy runs at most once; a component that never woke gets
                // none.
                c->awoken_ = false;
                Guarded(c.get(), [&] { c->OnDestroy(); });
            }
    for (GameObject* g : subtree)
        for (System* s : SystemsSnapshot()) s->ObjectDestroyed(*g);
    // Detach the root from its parent or its scene's roots.
    Transform* rt = root.transform_;
    if (rt->parent_) {
        auto& sib = rt->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), rt), sib.end());
        rt->parent_ = nullptr;
    } else {
        RemoveRoot(root);
    }
    // Children before parents, the reverse of the preorder.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) Free(**it);
}

void World::DestroyComponent(Component& c) {
    StopRoutinesOf(c);
    CancelTasksOf(c);
    CancelInvokes(c, nullptr);
    LeaveEnabled(c);
    if (c.awoken_) {
        c.awoken_ = false;
        Guarded(&c, [&] { c.OnDestroy(); });
    }
    GameObject* g = c.gameObject_;
    auto& comps = g->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            // Erasing drops the owning pointer, so neither c nor the iterator may be used
            // afterwards.
            comps.erase(it);
            ++g->componentsVersion_;
            return;
        }
}

void World::Free(GameObject& object) {
    auto it = objectIndex_.find(&object);
    if (it == objectIndex_.end()) return;
    std::size_t index = it->second;
    objectIndex_.erase(it);
    // Held here so that the destructor runs after objects_ and objectIndex_ agree again.
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // Fills the gap with the last object instead of shifting: of five objects, freeing index 1
    // moves the one at 4 to 1 and updates its index. The order of objects_ is not kept.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objectIndex_[objects_[index].get()] = index;
    }
    objects_.pop_back();
    // The children were freed earlier in the tree walk, so these pointers are stale and go before
    // the transform does.
    owned->transform_->children_.clear();
    owned.reset();
}

}  // namespace engine

/*
 * Sets a world up and takes it down, and keeps its lists of objects and systems. Living worlds
 * stand in a process-wide list; the constructor joins it, and the destructor hands the current
 * place and the log's time source to the newest that remains. New objects pass through Adopt,
 * which gives the world ownership, before Activate wakes them. Searches and the focus broadcast go
 * through ForEachObject, which walks scene roots rather than the ownership list.
 */
#include "engine/core/World.h"

#include "engine/core/WorldInternal.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

using namespace world_detail;

namespace {
World* g_current = nullptr;
// Worlds alive, oldest first; the newest is current.
std::vector<World*>& Worlds() {
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

// ---------------------------------------------------------------- life of the world

World::World(WorldOptions options) : clock_(std::move(options.clock)) {
    if (!clock_) {
        auto fake = std::make_unique<FakeClock>();
        fake_ = fake.get();
        clock_ = std::move(fake);
    } else {
        fake_ = dynamic_cast<FakeClock*>(clock_.get());
    }
    time_.lastRealNow = clock_->Now();
    Worlds().push_back(this);
    g_current = this;
    Random::InitState(options.seed);
    scenes_ = MakeSceneHost(*this);
    // The lambda holds a bare pointer to this world, so the destructor has to replace it.
    Log::SetTimeSource([this] { return time_.unscaledTime; });
}

World::~World() {
    tearingDown_ = true;
    for (auto& r : routineOwners_) {
        RoutineState& s = *r.state;
        // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
        // passed over. Clearing the handle and setting finished tells other holders of the shared
        // state that the routine is over.
        if (s.handle && !s.Running()) s.handle.destroy();
        s.handle = {};
        s.finished = true;
    }
    routines_.clear();
    routineOwners_.clear();
    invokes_.clear();
    DropTasks();
    scenes_->UnloadAll();
    // Whatever is left (objects of scenes that were never registered) goes too.
    while (!objects_.empty()) {
        // Takes the last object, climbs to its root and destroys that whole tree; the loop relies
        // on DestroyObjectTree to take the objects out of objects_.
        GameObject* g = objects_.back().get();
        GameObject* root = g->transform()->Root()->gameObject();
        DestroyObjectTree(*root);
    }
    templates_.clear();
    systems_.clear();
    scenes_.reset();
    auto& worlds = Worlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    // With worlds A then B alive, ending B makes A current, while ending A leaves B current.
    g_current = worlds.empty() ? nullptr : worlds.back();
    if (g_current) {
        World* w = g_current;
        Log::SetTimeSource([w] { return w->time_.unscaledTime; });
    } else {
        Log::SetTimeSource({});
    }
}

World* World::Current() { return g_current; }

World& World::Require() {
    if (!g_current) throw std::logic_error("No world is running.");
    return *g_current;
}

void World::AddSystemImpl(std::unique_ptr<System> system) {
    systems_.push_back(std::move(system));
    // Stable, so systems with equal Order() keep the order they were added in.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

std::vector<System*> World::SystemsSnapshot() const {
    std::vector<System*> out;
    out.reserve(systems_.size());
    for (const auto& s : systems_) out.push_back(s.get());
    return out;
}

void World::Guard(const LogContext* context, const std::function<void()>& fn) {
    Guarded(context, [&] { fn(); });
}

// ---------------------------------------------------------------- objects and scenes

void World::Adopt(std::unique_ptr<GameObject> object, Scene* scene) {
    GameObject* g = object.get();
    ++objectsVersion_;
    g->world_ = this;
    g->scene_ = scene;
    g->template_ = false;
    objectIndex_[g] = objects_.size();
    objects_.push_back(std::move(object));
    // A child is reached through its parent, so only a parentless object joins the scene's roots.
    if (!g->transform()->Parent() && scene) scene->AddRoot(*g);
}

GameObject* World::AdoptTemplate(std::unique_ptr<GameObject> root) {
    GameObject* g = root.get();
    templates_.push_back(std::move(root));
    return g;
}

void World::AddRoot(GameObject& object) {
    ++objectsVersion_;
    if (object.scene_) object.scene_->AddRoot(object);
}

void World::RemoveRoot(GameObject& object) {
    if (object.scene_) object.scene_->RemoveRoot(object);
}

void World::ReparentScene(GameObject& object, Scene* scene) {
    std::vector<GameObject*> subtree;
    Preorder(object, subtree);
    ++objectsVersion_;
    for (GameObject* g : subtree) g->scene_ = scene;
}

GameObject* World::CreateGameObject(std::string name) {
    Scene* scene = scenes_->ActiveScene();
    if (!scene) scene = &scenes_->CreateScene("Untitled");
    auto g = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = g.get();
    Adopt(std::move(g), scene);
    Activate({raw});
    return raw;
}

void World::ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> stack;
    auto walk = [&](const Scene& s) {
        // Pushed in reverse because the stack pops from the end: roots A, B go in as B, A, so A is
        // visited first, and its children before B.
        for (auto it = s.RootObjects().rbegin(); it != s.RootObjects().rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // An inactive object is dropped before its children are pushed, so its whole subtree
            // is skipped.
            if (!includeInactive && !g->activeInHierarchy_) continue;
            if (!fn(*g)) return false;
            // Read after fn returns, so fn must not free the object it was given.
            const auto& ch = g->transform_->children_;
            for (auto c = ch.rbegin(); c != ch.rend(); ++c) stack.push_back((*c)->gameObject());
        }
        return true;
    };
    for (const auto& s : scenes_->Loaded())
        if (!walk(*s)) return;
    if (scenes_->PersistentScene()) walk(*scenes_->PersistentScene());
}

GameObject* World::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& g) {
        if (g.Name() == name) {
            found = &g;
            return false;
        }
        return true;
    });
    return found;
}

void World::SetApplicationFocus(bool hasFocus) {
    // Collected first, since a handler may change the hierarchy being walked. Each Ref is read
    // again just before its call, and one that gives null by then is passed over.
    std::vector<Ref<Component>> targets;
    ForEachObject([&](GameObject& g) {
        for (auto& c : g.components_)
            if (c->enableCalled_) targets.emplace_back(c.get());
        return true;
    });
    for (auto& r : targets)
        if (Component* c = r.Get()) {
            Guarded(c, [&] { c->OnApplicationFocus(hasFocus); });
        }
}

void DontDestroyOnLoad(GameObject* object) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(object);
}

}  // namespace engine

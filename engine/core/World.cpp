#include "engine/core/World.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
World* g_current = nullptr;
// Worlds alive, oldest first; the newest is current.
std::vector<World*>& Worlds() {
    static std::vector<World*> worlds;
    return worlds;
}
constexpr double kTimeEpsilon = 1e-6;  // a wait of 1 s stepped in 1/60 s frames ends on frame 60, not 61

void LogException(const LogContext* context, const char* what) { Log::Error(what, context); }

// The message of the exception being handled; game code may throw things
// that are not std::exception, and those must not cross the loop either.
std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Runs a callback; whatever it throws becomes an error line about `context`
// and goes no further. False when it threw.
template <class F>
bool Guarded(const LogContext* context, F&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        LogException(context, CurrentExceptionText().c_str());
        return false;
    }
}
}  // namespace

// ---------------------------------------------------------------- callback lists

void World::CallbackList::Add(Component* c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(c);
}

void World::CallbackList::Remove(int& slot) {
    if (slot < 0) return;
    items[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    dirty = true;
}

void World::CallbackList::Compact(int Component::Slots::*slot) {
    if (!dirty) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c) continue;
        items[out] = c;
        c->ListSlots().*slot = static_cast<int>(out);
        ++out;
    }
    items.resize(out);
    dirty = false;
}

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
    assets_ = std::make_unique<AssetCatalogue>(*this);
    scenes_ = std::make_unique<SceneRuntime>(*this);
    Log::SetTimeSource([this] { return time_.unscaledTime; });
}

World::~World() {
    tearingDown_ = true;
    for (auto& r : routines_) {
        if (r->handle && !r->running) {
            r->handle.destroy();
            r->handle = {};
        }
        r->finished = true;
    }
    routines_.clear();
    invokes_.clear();
    scenes_->UnloadAll();
    // Whatever is left (objects of scenes that were never registered) goes too.
    while (!objects_.empty()) {
        GameObject* g = objects_.back().get();
        GameObject* root = g->transform()->Root()->gameObject();
        DestroyObjectTree(*root);
    }
    templates_.clear();
    systems_.clear();
    scenes_.reset();
    assets_.reset();
    auto& worlds = Worlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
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

// ---------------------------------------------------------------- the frame

void World::Step(double dtSeconds) {
    if (!fake_) throw std::logic_error("World::Step needs the fake clock; use Tick with a real clock.");
    fake_->Advance(dtSeconds);
    Tick();
}

void World::RunFor(double seconds, double dtSeconds) {
    if (dtSeconds <= 0) throw std::invalid_argument("frame step must be positive");
    auto frames = static_cast<long long>(seconds / dtSeconds + 0.5);
    for (long long i = 0; i < frames; ++i) Step(dtSeconds);
}

void World::Tick() {
    inFrame_ = true;
    double now = clock_->Now();
    double realDt = std::max(0.0, now - time_.lastRealNow);
    time_.lastRealNow = now;
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDt;
    double scaledDt = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaledDt;
    time_.time += scaledDt;
    time_.fixedAccumulator += scaledDt;
    ++time_.frameCount;

    // A system added during a phase joins from the next phase on.
    auto systems = SystemsSnapshot();
    for (System* s : systems) Guard(nullptr, [&] { s->FrameStart(static_cast<float>(time_.deltaTime)); });

    const double fixed = Time::kFixedDeltaTime;
    while (time_.fixedAccumulator + kTimeEpsilon >= fixed) {
        time_.fixedAccumulator -= fixed;
        RunFixedStep();
    }

    RunStarts();
    RunList(updates_, &Component::Update, &Component::Slots::update);
    for (System* s : SystemsSnapshot()) Guard(nullptr, [&] { s->Update(static_cast<float>(time_.deltaTime)); });
    RunRoutines();
    RunInvokes();
    scenes_->RunPendingLoads();
    RunList(lateUpdates_, &Component::LateUpdate, &Component::Slots::lateUpdate);
    for (System* s : SystemsSnapshot()) Guard(nullptr, [&] { s->LateUpdate(static_cast<float>(time_.deltaTime)); });
    EndOfFrame();
    inFrame_ = false;
}

void World::RunFixedStep() {
    time_.inFixedStep = true;
    time_.fixedTime += Time::kFixedDeltaTime;
    RunList(fixedUpdates_, &Component::FixedUpdate, &Component::Slots::fixedUpdate);
    for (System* s : SystemsSnapshot()) Guard(nullptr, [&] { s->FixedStep(Time::kFixedDeltaTime); });
    time_.inFixedStep = false;
}

void World::RunList(CallbackList& list, void (Component::*hook)(), int Component::Slots::*slot) {
    const std::size_t n = list.items.size();  // components added during the phase wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        Guarded(c, [&] { (c->*hook)(); });
    }
    list.Compact(slot);
}

void World::RunStarts() {
    const std::size_t n = starts_.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = starts_.items[i];
        if (!c) continue;
        starts_.Remove(c->slots_.start);
        c->started_ = true;
        Guarded(c, [&] { c->Start(); });
        if (c->enableCalled_) {
            const HookFlags& h = c->GetClass().Hooks();
            if (h.update) updates_.Add(c, c->slots_.update);
            if (h.lateUpdate) lateUpdates_.Add(c, c->slots_.lateUpdate);
            if (h.fixedUpdate) fixedUpdates_.Add(c, c->slots_.fixedUpdate);
        }
    }
    starts_.Compact(&Component::Slots::start);
}

void World::EnterEnabled(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    Guarded(&c, [&] { c.OnEnable(); });
    if (!c.enableCalled_ || !c.IsActiveAndEnabled()) return;
    const HookFlags& h = c.GetClass().Hooks();
    if (c.started_) {
        if (h.update) updates_.Add(&c, c.slots_.update);
        if (h.lateUpdate) lateUpdates_.Add(&c, c.slots_.lateUpdate);
        if (h.fixedUpdate) fixedUpdates_.Add(&c, c.slots_.fixedUpdate);
    } else if (h.start || h.update || h.lateUpdate || h.fixedUpdate) {
        starts_.Add(&c, c.slots_.start);
    }
}

void World::LeaveEnabled(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    starts_.Remove(c.slots_.start);
    updates_.Remove(c.slots_.update);
    lateUpdates_.Remove(c.slots_.lateUpdate);
    fixedUpdates_.Remove(c.slots_.fixedUpdate);
    Guarded(&c, [&] { c.OnDisable(); });
}

// ---------------------------------------------------------------- activation

namespace {
void Preorder(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform()->Children()) Preorder(*c->gameObject(), out);
}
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

void World::Activate(const std::vector<GameObject*>& objects) {
    // Flags first, so an Awake that searches the scene finds objects whose
    // own Awake has not run yet. Each object of the list is settled once, from
    // the top of its chain down, so a deep chain costs no more than a wide tree.
    std::unordered_map<const GameObject*, bool> settled;  // the list's objects: flag set yet?
    settled.reserve(objects.size());
    for (GameObject* g : objects) settled.emplace(g, false);
    std::vector<GameObject*> chain;
    for (GameObject* g : objects) {
        chain.clear();
        GameObject* above = g;
        while (above) {
            auto it = settled.find(above);
            if (it == settled.end() || it->second) break;
            it->second = true;
            chain.push_back(above);
            Transform* p = above->transform()->Parent();
            above = p ? p->gameObject() : nullptr;
        }
        // Above the chain: nothing, an object of the list settled already, or
        // an object outside the list (a live parent of an instantiated copy).
        bool active = !above || (settled.count(above) ? above->activeInHierarchy_ : ActiveUpTheChain(*above));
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
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& rc : comps) {
            Component* c = rc.Get();
            if (!c || !g->activeInHierarchy_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                Guarded(c, [&] { c->Awake(); });
            }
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
        if (now == g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = now;
        (now ? turnedOn : turnedOff).push_back(g);
    }
    for (GameObject* g : turnedOff) {
        for (auto& c : g->components_) {
            StopRoutinesOf(*c);
            LeaveEnabled(*c);
        }
    }
    if (!turnedOn.empty()) AwakeAndEnable(turnedOn);
}

void World::OnEnabledChanged(Component& c) {
    GameObject* g = c.gameObject_;
    if (!g || !g->activeInHierarchy_ || !c.awoken_) return;
    if (c.enabled_) EnterEnabled(c);
    else LeaveEnabled(c);
}

void World::OnComponentAdded(Component& c) {
    GameObject* g = c.gameObject_;
    if (!g->activeInHierarchy_) return;
    Ref<Component> r(&c);
    c.awoken_ = true;
    Guarded(&c, [&] { c.Awake(); });
    if (r && c.enabled_ && g->activeInHierarchy_) EnterEnabled(c);
}

// ---------------------------------------------------------------- objects

void World::Adopt(std::unique_ptr<GameObject> object, Scene* scene) {
    GameObject* g = object.get();
    g->world_ = this;
    g->scene_ = scene;
    g->template_ = false;
    objectIndex_[g] = objects_.size();
    objects_.push_back(std::move(object));
    if (!g->transform()->Parent() && scene) scene->roots_.push_back(g);
}

GameObject* World::AdoptTemplate(std::unique_ptr<GameObject> root) {
    GameObject* g = root.get();
    templates_.push_back(std::move(root));
    return g;
}

void World::AddRoot(GameObject& object) {
    if (object.scene_) object.scene_->roots_.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
    if (!object.scene_) return;
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
}

void World::ReparentScene(GameObject& object, Scene* scene) {
    std::vector<GameObject*> subtree;
    Preorder(object, subtree);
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

namespace {
class MapRemap final : public RemapContext {
public:
    explicit MapRemap(const std::unordered_map<const Object*, Object*>& m) : map_(m) {}
    Object* Map(Object* original) const override {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }

private:
    const std::unordered_map<const Object*, Object*>& map_;
};
}  // namespace

void World::CloneTree(const GameObject& original, std::vector<GameObject*>& created,
                      std::unordered_map<const Object*, Object*>& map, GameObject*& root) {
    // Iterative preorder so parents come before children in `created`.
    struct Item {
        const GameObject* src;
        GameObject* parent;
    };
    std::vector<Item> stack{{&original, nullptr}};
    std::vector<std::unique_ptr<GameObject>> owned;
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        const GameObject& src = *it.src;
        auto copy = std::make_unique<GameObject>(it.parent ? src.name_ : src.name_ + "(Clone)");
        GameObject* dst = copy.get();
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        Transform* st = src.transform_;
        Transform* dt = dst->transform_;
        dt->localPosition_ = st->localPosition_;
        dt->localRotation_ = st->localRotation_;
        dt->localScale_ = st->localScale_;
        if (it.parent) {
            dt->parent_ = it.parent->transform_;
            it.parent->transform_->children_.push_back(dt);
        }
        map[&src] = dst;
        map[st] = dt;
        dst->components_.reserve(src.components_.size());
        for (std::size_t i = 1; i < src.components_.size(); ++i) {
            const Component* sc = src.components_[i].get();
            auto dc = sc->GetClass().Create();
            if (!dc) {
                Log::Error("Cannot copy a component of type " + sc->GetClass().Name() + ".", sc);
                continue;
            }
            dc->gameObject_ = dst;
            dc->enabled_ = sc->enabled_;
            map[sc] = dc.get();
            dst->components_.push_back(std::move(dc));
        }
        if (!it.parent) root = dst;
        created.push_back(dst);
        owned.push_back(std::move(copy));
        const auto& ch = st->children_;
        for (auto c = ch.rbegin(); c != ch.rend(); ++c) stack.push_back({(*c)->gameObject(), dst});
    }
    // Fields, with references inside the tree pointing at the copies.
    MapRemap remap(map);
    for (const auto& [src, dst] : map) {
        auto sc = dynamic_cast<const Component*>(src);
        if (!sc || dynamic_cast<const Transform*>(sc)) continue;
        auto* dc = static_cast<Component*>(dst);
        sc->GetClass().ForEachField([&](const FieldInfo& f) { f.copy(*sc, *dc, remap); });
    }
    for (auto& o : owned) o.release();  // adopted by the caller
}

GameObject* World::CloneUnder(const GameObject& original, Transform* parent, std::vector<GameObject*>& created) {
    std::unordered_map<const Object*, Object*> map;
    GameObject* root = nullptr;
    CloneTree(original, created, map, root);
    Scene* scene = parent ? parent->gameObject()->scene_ : scenes_->ActiveScene();
    if (!scene) scene = &scenes_->CreateScene("Untitled");
    for (GameObject* g : created) Adopt(std::unique_ptr<GameObject>(g), scene);
    if (parent) {
        RemoveRoot(*root);
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
    }
    return root;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // Without a parent the copy takes the original's world pose; under a
    // parent it keeps the original's local pose, or its world pose (scale
    // included, as SetParent does) when asked.
    Transform* ot = original.transform_;
    if (!parent) return Instantiate(original, ot->Position(), ot->Rotation(), parent);
    std::vector<GameObject*> created;
    GameObject* root = CloneUnder(original, parent, created);
    if (worldPositionStays) {
        glm::vec3 scale = ot->LossyScale();
        root->transform_->SetLocalFromWorld(ot->Position(), ot->Rotation(), &scale);
    }
    Activate(created);
    return root;
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    std::vector<GameObject*> created;
    GameObject* root = CloneUnder(original, parent, created);
    root->transform_->SetLocalFromWorld(position, rotation, nullptr);
    Activate(created);
    return root;
}

Component* World::CounterpartOf(const Component& original, GameObject& copyRoot) const {
    const auto& comps = original.gameObject()->Components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &original && i < copyRoot.Components().size()) return copyRoot.Components()[i].get();
    return nullptr;
}

void World::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.0f) {
        delayedDestroy_.push_back({Ref<Object>(object), time_.time + delaySeconds});
        return;
    }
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
                if (Object* o = delayedDestroy_[i].target.Get()) Destroy(o, 0.0f);
                delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // OnDestroy may destroy more; those go in the same pass.
    for (int guard = 0; guard < 16 && !pendingDestroy_.empty(); ++guard) {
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
            c->pendingDestroy_ = false;
            return;
        }
        DestroyComponent(*c);
    }
}

void World::DestroyObjectTree(GameObject& root) {
    std::vector<GameObject*> subtree;
    Preorder(root, subtree);
    for (GameObject* g : subtree) g->pendingDestroy_ = true;
    for (GameObject* g : subtree)
        for (auto& c : g->components_) {
            StopRoutinesOf(*c);
            CancelInvokes(*c, nullptr);
            LeaveEnabled(*c);
        }
    for (GameObject* g : subtree)
        for (auto& c : g->components_)
            if (c->awoken_) {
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
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) Free(**it);
}

void World::DestroyComponent(Component& c) {
    StopRoutinesOf(c);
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
            comps.erase(it);
            return;
        }
}

void World::Free(GameObject& object) {
    auto it = objectIndex_.find(&object);
    if (it == objectIndex_.end()) return;
    std::size_t index = it->second;
    objectIndex_.erase(it);
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objectIndex_[objects_[index].get()] = index;
    }
    objects_.pop_back();
    owned->transform_->children_.clear();
    owned.reset();
}

void World::ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> stack;
    auto walk = [&](const Scene& s) {
        for (auto it = s.RootObjects().rbegin(); it != s.RootObjects().rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (!includeInactive && !g->activeInHierarchy_) continue;
            if (!fn(*g)) return false;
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

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    routines_.push_back(state);
    ResumeRoutine(state);  // the first step runs inside the call
    return RoutineHandle(state);
}

void World::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || !state->handle) return;
    state->running = true;
    state->handle.promise().wait = Routine::WaitKind::None;
    state->handle.resume();
    state->running = false;
    auto& promise = state->handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            LogException(state->owner, e.what());
        } catch (...) {
            LogException(state->owner, "unknown exception in a routine");
        }
        state->finished = true;
    }
    if (state->handle.done()) state->finished = true;
    if (state->finished) {
        state->handle.destroy();
        state->handle = {};
    }
}

void World::StopRoutine(const RoutineHandle& handle) {
    auto& s = handle.State();
    if (!s || s->finished) return;
    s->finished = true;
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void World::StopRoutinesOf(const Component& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->finished) StopRoutine(RoutineHandle(s));
}

std::size_t World::RunningRoutineCount() const {
    std::size_t n = 0;
    for (const auto& s : routines_)
        if (!s->finished) ++n;
    return n;
}

void World::RunRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || !s->handle) continue;
        auto& p = s->handle.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::Frame: ready = time_.frameCount > p.frame; break;
            case Routine::WaitKind::ScaledTime: ready = time_.time + kTimeEpsilon >= p.until; break;
            case Routine::WaitKind::RealTime: ready = time_.unscaledTime + kTimeEpsilon >= p.until; break;
            case Routine::WaitKind::Until:
                if (!Guarded(s->owner, [&] { ready = !p.condition || p.condition(); })) {
                    StopRoutine(RoutineHandle(s));
                    continue;
                }
                break;
            case Routine::WaitKind::While:
                if (!Guarded(s->owner, [&] { ready = !p.condition || !p.condition(); })) {
                    StopRoutine(RoutineHandle(s));
                    continue;
                }
                break;
            case Routine::WaitKind::Operation: ready = !p.operation || p.operation->IsDone(); break;
            case Routine::WaitKind::OtherRoutine: ready = !p.other || p.other->finished; break;
        }
        if (ready) ResumeRoutine(s);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->finished; }),
                    routines_.end());
}

// ---------------------------------------------------------------- timed invokes

void World::AddInvoke(Component& owner, const std::string& method, float delaySeconds, float repeatSeconds) {
    Invocation inv;
    inv.owner = Ref<Component>(&owner);
    inv.method = method;
    inv.due = time_.time + std::max(0.0f, delaySeconds);
    inv.repeat = repeatSeconds;
    inv.id = nextInvokeId_++;
    invokes_.push_back(std::move(inv));
}

void World::CancelInvokes(const Component& owner, const std::string* method) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](const Invocation& i) {
                                      return i.owner.Raw() == &owner && (!method || i.method == *method);
                                  }),
                   invokes_.end());
}

bool World::IsInvoking(const Component& owner, const std::string* method) const {
    for (const auto& i : invokes_)
        if (i.owner.Get() == &owner && (!method || i.method == *method)) return true;
    return false;
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    // Handlers may add or cancel invokes; work from the ids due now.
    std::vector<std::uint64_t> due;
    for (const auto& i : invokes_)
        if (i.due <= time_.time + kTimeEpsilon) due.push_back(i.id);
    for (std::uint64_t id : due) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const Invocation& i) { return i.id == id; });
        if (it == invokes_.end()) continue;
        Component* owner = it->owner.Get();
        std::string method = it->method;
        if (!owner) {
            invokes_.erase(it);
            continue;
        }
        if (it->repeat > 0) it->due += it->repeat;
        else invokes_.erase(it);
        const HandlerInfo* h = owner->GetClass().FindHandler(method);
        if (!h) {
            Log::Error("Trying to Invoke method: " + owner->GetClass().Name() + "." + method + " couldn't be called.",
                       owner);
            continue;
        }
        Guarded(owner, [&] { h->call(*owner, Value{}); });
    }
}

// ---------------------------------------------------------------- conveniences

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return World::Require().Instantiate(original, parent, worldPositionStays);
}
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return World::Require().Instantiate(original, position, rotation, parent);
}
void DontDestroyOnLoad(GameObject* object) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(object);
}

}  // namespace engine

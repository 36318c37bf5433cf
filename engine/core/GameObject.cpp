/*
 * Keeps a game object's component list and tells its world about changes. The constructor places a
 * Transform in the list directly, while AddComponent goes through Attach, which takes ownership
 * before it notifies. Templates and objects without a world send no notifications. Messages and
 * component lookups walk the list in order; the path and pending-destroy checks climb the
 * Transform parents instead.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    // A borrowed pointer: the list owns the Transform, so it must stay there as long as the object
    // lives.
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components die first so their handles read as none before ours does.
    for (auto& c : components_) c->KillLife();
    components_.clear();
}

GameObject* GameObject::Create(std::string name) { return World::Require().CreateGameObject(std::move(name)); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Only the own flag changes here; the world is told after it is set, so it reads the new
    // value.
    if (world_ && !template_) world_->OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // Notified last, when the component already has its owner and its place in the list. `raw`
    // stays valid if the vector grows, because only the unique_ptr moves.
    if (world_ && !template_) world_->OnComponentAdded(*raw);
}

Component* GameObject::AddComponent(const ClassInfo& cls) {
    auto c = cls.Create();
    if (!c) return nullptr;
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* GameObject::GetComponent(const ClassInfo& cls) const {
    for (const auto& c : components_)
        if (c->GetClass().IsA(cls)) return c.get();
    return nullptr;
}

void GameObject::SendMessage(const std::string& method, const Value& arg) const {
    bool received = false;
    // A receiver may add or remove components; walk a snapshot of handles.
    std::vector<Ref<Component>> targets;
    for (const auto& c : components_) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        // A handler called earlier in this loop may have destroyed this component, and its handle
        // then reads as null.
        if (!c) continue;
        const HandlerInfo* h = c->GetClass().FindHandler(method, ShapeOf(arg));
        if (!h) continue;
        received = true;
        h->call(*c, arg);
    }
    if (!received) Log::Error("SendMessage " + method + " has no receiver!", this);
}

const HandlerInfo* GameObject::FindOwnHandler(std::string_view name) {
    static const std::vector<HandlerInfo> handlers = [] {
        std::vector<HandlerInfo> v;
        v.push_back({"SetActive", ValueKind::Bool,
                     [](Object& o, const Value& a) { static_cast<GameObject&>(o).SetActive(FromValue<bool>(a)); }, {}});
        return v;
    }();
    for (const auto& h : handlers)
        if (h.name == name) return &h;
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Climbs from the leaf and prepends each parent: "Leaf", "Child/Leaf", "Root/Child/Leaf".
    for (Transform* p = transform_->Parent(); p; p = p->Parent()) path = p->gameObject()->Name() + "/" + path;
    return path;
}

bool GameObject::IsPendingDestroyInHierarchy() const {
    // Starts at the object's own transform, so its own flag counts as well as its ancestors'.
    for (Transform* t = transform_; t; t = t->Parent())
        if (t->gameObject()->pendingDestroy_) return true;
    return false;
}

}  // namespace engine

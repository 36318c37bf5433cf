#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;
class Scene;
class World;

// A scene object: name, tag, layer, own active flag, transform and an ordered
// list of components. It is active in the hierarchy when it and all its
// parents are active.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object in the current world's active scene.
    static GameObject* Create(std::string name = "GameObject");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    World* GetWorld() const { return world_; }
    // The id the object had in its scene file (empty for objects made in code).
    const std::string& FileId() const { return fileId_; }
    // Template objects are never awake, never in a scene and never found.
    bool IsTemplate() const { return template_; }

    // ---- components ----
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(const ClassInfo& cls);

    template <class T>
    T* GetComponent() const {
        if constexpr (DeclaredComponent<T>) {
            // A walk of class-table pointers: far cheaper than a dynamic cast on hot paths.
            const ClassInfo& wanted = T::StaticClass();
            for (const auto& c : components_)
                if (c->GetClass().IsA(wanted)) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (auto t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    Component* GetComponent(const ClassInfo& cls) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Grows whenever a component joins or leaves the object, so systems that
    // keep something worked out from the component list (the physics' contact
    // receivers) can tell when to work it out again.
    std::uint32_t ComponentsVersion() const { return componentsVersion_; }

    // Calls the handler named `method` on every component that has it.
    void SendMessage(const std::string& method, const Value& arg = {}) const;
    // Handlers the scene data may bind on a game object itself ("SetActive").
    static const HandlerInfo* FindOwnHandler(std::string_view name);

    std::string Path() const;  // "Root/Child/Leaf"
    std::string DescribeForLog() const override { return Path(); }

    bool IsPendingDestroyInHierarchy() const;

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint32_t componentsVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool persistent_ = false;
    std::string fileId_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    int rootSlot_ = -1;  // place in the scene's root list while a root
    World* world_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    // Depth first, parents before children, children in order.
    std::vector<const GameObject*> order;
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!includeInactive && !g->activeInHierarchy_) continue;
        order.push_back(g);
        const auto& ch = g->transform_->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (const GameObject* g : order)
        for (const auto& c : g->components_)
            if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->Parent()) {
        GameObject* g = t->gameObject();
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (T* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

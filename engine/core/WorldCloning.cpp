/*
 * Copies a game object tree and brings the copy to life. Instantiate calls CloneUnder, which has
 * CloneTree build the copies, gives them to the world through Adopt and hangs the root under the
 * parent. Any new pose is set next and Activate runs last, so Awake and OnEnable find the finished
 * tree in place. The original-to-copy map filled during the walk lets fields that point inside the
 * tree point inside the copy.
 */
#include "engine/core/World.h"

#include "engine/core/WorldInternal.h"

#include <unordered_map>

namespace engine {

using namespace world_detail;

// ---------------------------------------------------------------- cloning and instantiation

namespace {
// Answers with the copy for an object in the map and with the original itself for one outside, so
// a reference leaving the tree still points where it did. It borrows the map, which must outlive
// it.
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
        // Only the root has no parent here: Crate becomes Crate(Clone), while its children keep
        // their names.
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
        // Starts at 1 because the new GameObject comes with its own transform, whose pose is
        // copied above.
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
            ++dst->componentsVersion_;
        }
        if (!it.parent) root = dst;
        created.push_back(dst);
        owned.push_back(std::move(copy));
        const auto& ch = st->children_;
        // Children A, B go on as B, A, so A is popped and appended to the new parent's children_
        // first, which keeps the sibling order.
        for (auto c = ch.rbegin(); c != ch.rend(); ++c) stack.push_back({(*c)->gameObject(), dst});
    }
    // Fields, with references inside the tree pointing at the copies.
    MapRemap remap(map);
    // A second pass, since a field may refer to an object the walk reached later. The map's own
    // order does not matter, as the copies all exist by now. Transforms are skipped: their pose
    // and parent are already set.
    for (const auto& [src, dst] : map) {
        auto sc = dynamic_cast<const Component*>(src);
        if (!sc || dynamic_cast<const Transform*>(sc)) continue;
        auto* dc = static_cast<Component*>(dst);
        sc->GetClass().ForEachField([&](const FieldInfo& f) { f.copy(*sc, *dc, remap); });
    }
    // Until here owned frees the copies if something throws; from now on created carries them as
    // bare pointers, which CloneUnder wraps again for Adopt.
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
        // Adopt saw a root with no parent and listed it among the scene's roots, so it leaves that
        // list before it becomes a child.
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
    // Works by position: for a component at index 2 of its object it gives the one at index 2 of
    // the copy's root, or null when the copy has too few.
    const auto& comps = original.gameObject()->Components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &original && i < copyRoot.Components().size()) return copyRoot.Components()[i].get();
    return nullptr;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return World::Require().Instantiate(original, parent, worldPositionStays);
}
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return World::Require().Instantiate(original, position, rotation, parent);
}

}  // namespace engine

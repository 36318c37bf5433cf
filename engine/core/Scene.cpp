/*
 * Keeps a scene's root objects in order, leaving null holes on removal that the next read closes.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

const std::vector<GameObject*>& Scene::RootObjects() const {
    if (holes_) CompactRoots();
    return roots_;
}

void Scene::AddRoot(GameObject& object) {
    if (object.rootSlot_ >= 0) return;
    object.rootSlot_ = static_cast<int>(roots_.size());
    roots_.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    const int slot = object.rootSlot_;
    // The pointer check keeps an object whose slot number belongs to another scene from clearing a
    // root here.
    if (slot < 0 || static_cast<std::size_t>(slot) >= roots_.size() || roots_[static_cast<std::size_t>(slot)] != &object)
        return;
    object.rootSlot_ = -1;
    if (static_cast<std::size_t>(slot) + 1 == roots_.size()) {
        roots_.pop_back();
        return;
    }
    roots_[static_cast<std::size_t>(slot)] = nullptr;
    ++holes_;
}

void Scene::CompactRoots() const {
    std::size_t out = 0;
    // Packing in place keeps the order: [A, null, C] becomes [A, C], and C's slot goes from 2 to
    // 1.
    for (GameObject* g : roots_) {
        if (!g) continue;
        g->rootSlot_ = static_cast<int>(out);
        roots_[out++] = g;
    }
    roots_.resize(out);
    holes_ = 0;
}

}  // namespace engine

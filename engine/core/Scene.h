#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode : int { Single = 0, Additive = 1 };

// A loaded scene: its name, place in the build list and root objects in order.
class Scene {
public:
    Scene(std::string name, int buildIndex, int handle) : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    // In creation order; a root that left (destroyed, parented, moved to
    // another scene) is gone from it at once.
    const std::vector<GameObject*>& RootObjects() const;

private:
    friend class World;
    friend class SceneRuntime;
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void CompactRoots() const;

    std::string name_;
    int buildIndex_;
    int handle_;
    bool loaded_ = false;
    // A root that leaves only clears its slot (each object knows its own);
    // the next read closes the gaps in one pass, so taking N roots away costs
    // N, not N squared.
    mutable std::vector<GameObject*> roots_;
    mutable std::size_t holes_ = 0;
};

}  // namespace engine

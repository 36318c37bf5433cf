#pragma once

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
    const std::vector<GameObject*>& RootObjects() const { return roots_; }

private:
    friend class World;
    friend class SceneRuntime;
    std::string name_;
    int buildIndex_;
    int handle_;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine

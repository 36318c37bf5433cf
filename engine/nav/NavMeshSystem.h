#pragma once

#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

class NavMeshAgent;
class World;

// The navigation of a world: builds the mesh from the walkable sources when a
// scene loads and moves the agents after every Update.
class NavMeshSystem final : public System {
public:
    NavMeshSystem() = default;

    static NavMeshSystem& Of(World& world);
    static NavMeshSystem& Current();

    NavMeshWorld& Navigation() { return nav_; }

    // Builds again from every enabled NavMeshWalkable of the loaded scenes,
    // with the first NavMeshSurface's settings.
    bool Rebuild();

    void Update(float dtSeconds) override;
    void SceneLoaded(Scene& scene) override;
    int Order() const override { return -50; }  // agents move before animators read them

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

private:
    World* world_ = nullptr;
    NavMeshWorld nav_;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine

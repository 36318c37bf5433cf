#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/System.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

class NavMeshAgent;
class World;

// The navigation of a world: bakes the mesh from the walkable sources when a
// scene loads and moves the agents after every Update.
//
// A load takes note of the walkable sources and settings, and the bake waits
// for the first use of the mesh (a query, an agent joining or moving). Loading
// an environment and then its chapter therefore bakes once, after both, and a
// load whose sources and settings hash as the baked ones keeps that bake.
class NavMeshSystem final : public System {
public:
    NavMeshSystem() = default;

    static NavMeshSystem& Of(World& world);
    static NavMeshSystem& Current();

    // The mesh, baked first when a load left new sources waiting.
    NavMeshWorld& Navigation();

    // Bakes again at once from every enabled NavMeshWalkable of the loaded
    // scenes, with the first NavMeshSurface's settings.
    bool Rebuild();
    // Bakes run so far, for benchmarks and tests.
    int BakeCount() const { return bakes_; }

    void Update(float dtSeconds) override;
    void SceneLoaded(Scene& scene) override;
    int Order() const override { return -50; }  // agents move before animators read them

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

private:
    struct Bake {
        std::vector<NavMeshBuildSource> sources;
        NavMeshBuildSettings settings;
        std::uint64_t hash = 0;
    };
    Bake Gather() const;
    bool Apply(const Bake& bake);
    void Settle();

    World* world_ = nullptr;
    NavMeshWorld nav_;
    std::vector<NavMeshAgent*> agents_;
    std::optional<Bake> waiting_;      // noted by a load, baked on first use
    std::optional<std::uint64_t> baked_;  // hash of what nav_ was last built from
    int bakes_ = 0;
};

}  // namespace engine

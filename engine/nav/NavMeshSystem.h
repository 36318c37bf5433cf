#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/nav/NavMeshBake.h"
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
//
// The bake is the shipped one (NavMeshBake) when the content has one for the
// scenes holding the walkable ground and its hash is the sources' hash: its
// tiles are added and nothing is voxelised. A shipped bake of other sources is
// stale, an error line naming the scene and how to bake it again, and so is a
// file that does not decode; either way the mesh is baked as if none were shipped.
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
    // Recast bakes run so far, and meshes made from shipped tiles, for benchmarks and tests.
    int BakeCount() const { return bakes_; }
    int ShippedCount() const { return shipped_; }

    // Bakes the loaded scenes' navigation with Recast, whatever is shipped, as
    // a bake to ship (its scene list left to the caller), and says the name it
    // ships under. Throws ContentError when nothing walkable comes out.
    NavMeshBake BakeToShip(std::string& name);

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
        std::string owner;  // the scenes holding the sources, as a shipped bake is named
    };
    // What to make of a shipped bake: at a load, one of other sources is
    // stale content; a rebuild asked for at run time just bakes.
    enum class Shipped { Load, Rebuild, Ignore };
    Bake Gather() const;
    bool Apply(const Bake& bake, Shipped shipped);
    bool ApplyShipped(const Bake& bake, bool staleIsError);
    void Settle();

    World* world_ = nullptr;
    NavMeshWorld nav_;
    std::vector<NavMeshAgent*> agents_;
    std::optional<Bake> waiting_;      // noted by a load, baked on first use
    std::optional<std::uint64_t> baked_;  // hash of what nav_ was last built from
    int bakes_ = 0;
    int shipped_ = 0;
};

}  // namespace engine

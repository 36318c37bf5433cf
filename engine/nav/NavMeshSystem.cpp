/*
 * Keeps one navigation mesh in step with the loaded scenes and moves agent components over it.
 * Gather collects the walkable sources and settings and hashes them. A scene load only parks a
 * changed bake in waiting_, and Settle applies it when the mesh is next needed, so several loads
 * in a row cost one bake. Apply takes a shipped bake with a matching hash if allowed, and builds
 * otherwise. Each Update carries transform and parameter changes to the agents, steps them, and
 * writes the results back to the transforms.
 */
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"

namespace engine {

// Adds the system to the world on first use and hands it its world, which the gathering and baking
// below depend on.
NavMeshSystem& NavMeshSystem::Of(World& world) {
    if (NavMeshSystem* s = world.GetSystem<NavMeshSystem>()) return *s;
    NavMeshSystem* s = world.AddSystem(std::make_unique<NavMeshSystem>());
    s->world_ = &world;
    return *s;
}

NavMeshSystem& NavMeshSystem::Current() {
    return Of(World::Require());
}

namespace {

// FNV-1a over raw bytes: what the bake is made from, hashed to tell whether
// a load brought anything new.
struct BakeHash {
    std::uint64_t value = 14695981039346656037ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    // Hashes the value's memory as it is, so it suits plain types without padding or pointers.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    // Chosen over the general Add for vectors, which would hash the vector object and its pointer
    // instead of the elements. Hashing the length first keeps {1,2},{3} apart from {1},{2,3}.
    template <class T>
    void Add(const std::vector<T>& v) {
        Add(v.size());
        Bytes(v.data(), v.size() * sizeof(T));
    }
};

}  // namespace

// The first active surface met supplies the settings, and the defaults hold if there is none. The
// hash follows the order in which objects are visited, so the same ground in another order counts
// as new.
NavMeshSystem::Bake NavMeshSystem::Gather() const {
    Bake bake;
    bool haveSettings = false;
    std::vector<const Scene*> owners;
    world_->ForEachObject([&](GameObject& g) {
        for (const auto& c : g.Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* w = dynamic_cast<NavMeshWalkable*>(c.get())) {
                const std::size_t before = bake.sources.size();
                w->CollectSources(bake.sources);
                const Scene* scene = g.GetScene();
                // Only scenes that really added sources are named, once each. Two of them, Hall
                // and Yard, give the owner "Hall+Yard", which ApplyShipped uses to find the file.
                if (bake.sources.size() > before && scene &&
                    std::find(owners.begin(), owners.end(), scene) == owners.end()) {
                    owners.push_back(scene);
                    bake.owner += (bake.owner.empty() ? "" : "+") + scene->Name();
                }
            }
            if (auto* s = dynamic_cast<NavMeshSurface*>(c.get()); s && !haveSettings) {
                bake.settings = s->Settings();
                haveSettings = true;
            }
        }
        return true;
    });
    BakeHash h;
    const NavMeshBuildSettings& s = bake.settings;
    for (float f : {s.agentRadius, s.agentHeight, s.maxSlope, s.stepHeight, s.cellSize, s.cellHeight, s.minRegionArea})
        h.Add(f);
    h.Add(s.tileSize);
    for (const NavMeshBuildSource& src : bake.sources) {
        h.Add(src.area);
        h.Add(src.vertices);
        h.Add(src.indices);
    }
    bake.hash = h.value;
    return bake;
}

// Makes the bake the current mesh, and with no sources clears the mesh and returns false. The hash
// is noted first, so a bake that fails is not tried again by loading the same content.
bool NavMeshSystem::Apply(const Bake& bake, Shipped shipped) {
    baked_ = bake.hash;
    if (bake.sources.empty()) {
        nav_.Clear();
        return false;
    }
    if (shipped != Shipped::Ignore && ApplyShipped(bake, shipped == Shipped::Load)) return true;
    ++bakes_;
    return nav_.Build(bake.sources, bake.settings);
}

// Returns false whenever the mesh should be built here instead: no file, a stale one or one that
// cannot be used. Staleness is reported only if staleIsError is set, so a deliberate Rebuild after
// edits passes over the old file quietly.
bool NavMeshSystem::ApplyShipped(const Bake& bake, bool staleIsError) {
    const std::filesystem::path& contentDir = world_->Assets().ContentDir();
    if (contentDir.empty() || bake.owner.empty()) return false;
    const std::filesystem::path file = NavMeshBake::FileFor(contentDir, bake.owner);
    std::error_code ec;
    // With the error code passed in, a failed look at the disk reads as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    try {
        const NavMeshBake shipped = NavMeshBake::Read(file);
        if (shipped.sourcesHash != bake.hash) {
            if (!staleIsError) return false;
            std::string list;
            for (const std::string& s : shipped.scenes) list += (list.empty() ? "" : ",") + s;
            // Caught at the end of this same method, so it becomes a log entry and the caller goes
            // on to build.
            throw ContentError("Scene '" + bake.owner + "': the shipped navigation bake " + file.string() +
                               " was made from other walkable ground or settings than the scene has now; bake it "
                               "again with `lantern edit --scene " + list + " --bake-nav`");
        }
        std::string error;
        if (!nav_.ImportTiles(shipped.tiles, bake.settings, error))
            throw ContentError(file.string() + ": the shipped navigation tiles could not be added: " + error);
        ++shipped_;
        return true;
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return false;
    }
}

// Builds afresh with Shipped::Ignore, so the exported tiles never come from an earlier shipped
// file. Failures are thrown as ContentError, and name receives the owner only on success.
NavMeshBake NavMeshSystem::BakeToShip(std::string& name) {
    if (!world_) throw ContentError("no world to bake the navigation of");
    waiting_.reset();
    const Bake bake = Gather();
    if (bake.sources.empty()) throw ContentError("the scenes hold no walkable ground to bake");
    if (!Apply(bake, Shipped::Ignore))
        throw ContentError("Scene '" + bake.owner + "': its walkable ground makes no navigation mesh");
    name = bake.owner;
    NavMeshBake out;
    out.sourcesHash = bake.hash;
    out.tiles = nav_.ExportTiles();
    return out;
}

void NavMeshSystem::Settle() {
    if (!waiting_) return;
    // Moved out before the reset, which would otherwise destroy the bake about to be applied.
    const Bake bake = std::move(*waiting_);
    waiting_.reset();
    Apply(bake, Shipped::Load);
}

NavMeshWorld& NavMeshSystem::Navigation() {
    Settle();
    return nav_;
}

// Gathers the scenes as they are now, which makes any waiting bake out of date, so that one is
// dropped first.
bool NavMeshSystem::Rebuild() {
    if (!world_) return false;
    waiting_.reset();
    return Apply(Gather(), Shipped::Rebuild);
}

void NavMeshSystem::SceneLoaded(Scene&) {
    // Only scenes that have walkable ground make a mesh; others keep the one there is.
    bool any = false;
    world_->ForEachObject([&](GameObject& g) {
        any = g.GetComponent<NavMeshWalkable>() != nullptr;
        // Returning false ends the walk at the first walkable object.
        return !any;
    });
    if (!any) return;
    Bake bake = Gather();
    // A differing hash replaces any bake already waiting, so only the latest state of the scenes
    // gets built.
    if (baked_ != bake.hash) {
        waiting_ = std::move(bake);
    } else if (waiting_) {
        // Back to what is baked: an earlier load's news is void, and the
        // agents that joined meanwhile go on the mesh there is.
        waiting_.reset();
        nav_.PlaceWaitingAgents();
    }
}

// A nonzero id_ marks an agent as registered, so a second call does nothing. The transform sits
// baseOffset above the ground point: a height of 1.5 with an offset of 1 puts the agent at 0.5.
void NavMeshSystem::Register(NavMeshAgent& agent) {
    if (agent.id_) return;
    Transform* t = agent.transform();
    agent.applied_ = agent.Params();
    // With a bake waiting, the agent is placed by that bake: placing it now on
    // the mesh about to go would cost the bake (the agents of a scene join
    // before its load is over) and place it twice.
    agent.id_ = nav_.AddAgent(t->Position() - glm::vec3(0.0f, agent.baseOffset, 0.0f), agent.applied_, !waiting_);
    nav_.SetAgentRotation(agent.id_, t->Rotation());
    nav_.SetStopped(agent.id_, agent.isStopped_);
    agent.seen_.Take(t);
    agents_.push_back(&agent);
}

// Leaves both the navigation world and the list, so Update holds no pointer to a component that
// has gone.
void NavMeshSystem::Unregister(NavMeshAgent& agent) {
    if (!agent.id_) return;
    nav_.RemoveAgent(agent.id_);
    agent.id_ = 0;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

// Without agents it returns before Settle, so a waiting bake stays unbuilt until an agent joins or
// Navigation is called.
void NavMeshSystem::Update(float dtSeconds) {
    if (agents_.empty()) return;
    Settle();
    for (NavMeshAgent* a : agents_) {
        const NavAgentParams& p = a->Params();
        if (!(p == a->applied_)) {
            a->applied_ = p;
            nav_.SetAgentParams(a->id_, p);
        }
        Transform* t = a->transform();
        if (a->seen_.Compare(t) != TransformStamp::Change::None) {
            // Moved by hand: the agent stands where the transform went, its path
            // dropped, and turns on from the way it was turned.
            const glm::vec3 wanted = t->Position() - glm::vec3(0.0f, a->baseOffset, 0.0f);
            // Warping drops the path, so a transform that was only rotated skips it and the agent
            // walks on.
            if (glm::distance(wanted, nav_.AgentPosition(a->id_)) > 1e-4f) nav_.Warp(a->id_, wanted);
            nav_.SetAgentRotation(a->id_, t->Rotation());
            a->seen_.Take(t);
        }
    }
    nav_.Update(dtSeconds);
    for (NavMeshAgent* a : agents_) {
        // An agent without a place on the mesh leaves its transform alone.
        if (!nav_.IsOnNavMesh(a->id_)) continue;
        Transform* t = a->transform();
        if (a->updatePosition) t->SetPosition(nav_.AgentPosition(a->id_) + glm::vec3(0.0f, a->baseOffset, 0.0f));
        if (a->updateRotation) t->SetRotation(nav_.AgentRotation(a->id_));
        // Records the transform just written, or the next Update would take this move for one made
        // by hand and warp the agent.
        a->seen_.Take(t);
    }
}

}  // namespace engine

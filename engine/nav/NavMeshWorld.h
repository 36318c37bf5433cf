#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTypes.h"

class dtCrowd;

namespace engine {

// A baked mesh as its Detour tiles: the layout of the tile grid and each
// tile's data (links cleared), in the order the bake added them, so a mesh
// made from them again numbers its polygons as the bake did.
struct NavMeshTiles {
    std::array<float, 3> origin{0.0f, 0.0f, 0.0f};
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    int maxTiles = 0;
    int maxPolys = 0;
    std::vector<std::vector<unsigned char>> tiles;
};

// The navigation mesh of a scene, built from triangles by voxelising them,
// with its queries and the agents that walk it. Everything on the caller's thread.
class NavMeshWorld {
public:
    explicit NavMeshWorld(const NavQuerySettings& settings = {});
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    // Replaces the mesh. Agents keep their settings and are placed again on the
    // new mesh, their paths dropped. False (and an error line) when nothing walkable came out.
    bool Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings = {});
    void Clear();
    bool HasMesh() const;

    // The tiles of the mesh there is (none without one).
    NavMeshTiles ExportTiles() const;
    // Replaces the mesh with tiles a bake exported, as Build would with the
    // settings they were baked with, without voxelising anything. False, with
    // `error` saying why and no mesh, when they are not sound (CheckTiles).
    bool ImportTiles(const NavMeshTiles& tiles, const NavMeshBuildSettings& settings, std::string& error);
    // Empty when every tile is one this build of Detour can add and query
    // safely (layout, counts, indices, finite numbers); else the first fault.
    static std::string CheckTiles(const NavMeshTiles& tiles);
    int PolygonCount() const;
    const NavMeshBuildSettings& BuildSettings() const { return buildSettings_; }

    // Cost of walking one metre through an area (1 by default; 2 for "Jump").
    void SetAreaCost(int area, float cost);
    float AreaCost(int area) const;

    // The mesh point nearest `position` within `maxDistance` metres on the areas of `areaMask`.
    NavMeshHit SamplePosition(const glm::vec3& position, float maxDistance, int areaMask) const;
    // True when a complete or partial path was found; its ends are taken to
    // their nearest mesh points first.
    bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path) const;

    // Agents. An agent starts at the mesh point nearest `position`; with no
    // mesh near it stays where it is, off the mesh. Unless `placeNow`, it
    // waits off the mesh for the next Build, which places it from `position`.
    NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params = {}, bool placeNow = true);
    // Places the agents added without `placeNow` on the mesh there is.
    void PlaceWaitingAgents();
    void RemoveAgent(NavAgentId id);
    bool HasAgent(NavAgentId id) const { return agents_.count(id) != 0; }
    const NavAgentParams& AgentParams(NavAgentId id) const;
    void SetAgentParams(NavAgentId id, const NavAgentParams& params);

    // Heads for the mesh point nearest `target`; false when there is none.
    // The path is worked out at the next Update, pending until then.
    bool SetDestination(NavAgentId id, const glm::vec3& target);
    void ResetPath(NavAgentId id);
    // A stopped agent slows to a halt and keeps its path.
    void SetStopped(NavAgentId id, bool stopped);
    // Moves the agent to the mesh point nearest `position` at once; its path is dropped.
    bool Warp(NavAgentId id, const glm::vec3& position);
    void SetAgentRotation(NavAgentId id, const glm::quat& rotation);

    // Steps every agent by `dt` seconds.
    void Update(float dt);

    glm::vec3 AgentPosition(NavAgentId id) const;
    glm::quat AgentRotation(NavAgentId id) const;
    glm::vec3 AgentVelocity(NavAgentId id) const;
    glm::vec3 AgentDesiredVelocity(NavAgentId id) const;
    glm::vec3 Destination(NavAgentId id) const;
    glm::vec3 SteeringTarget(NavAgentId id) const;
    bool HasPath(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    bool IsStopped(NavAgentId id) const;
    bool IsOnNavMesh(NavAgentId id) const;
    NavMeshPathStatus PathStatus(NavAgentId id) const;
    // Metres left along the path; infinity while the path is pending, 0 without one.
    float RemainingDistance(NavAgentId id) const;
    // The corners from the agent to its destination.
    NavMeshPath AgentPath(NavAgentId id) const;

    struct Impl;
    // Agent slots the crowd has; it starts small, since it walks every slot
    // each step, and doubles (up to NavQuerySettings::maxAgents) when full.
    int CrowdCapacity() const;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    static constexpr int kFirstCrowdCapacity = 8;
    struct Agent {
        NavAgentParams params;
        int crowdIndex = -1;
        glm::vec3 position{0.0f};  // kept for agents off the mesh and for rebuilds
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 destination{0.0f};
        bool hasDestination = false;
        bool stopped = false;
        bool braking = false;   // within its stopping distance
        bool avoiding = false;  // other agents are near enough to steer around
        bool waiting = false;   // added to be placed by the next Build
        mutable float remaining = 0.0f;
        mutable bool remainingValid = false;
    };

    Agent* FindAgent(NavAgentId id);
    const Agent* FindAgent(NavAgentId id) const;
    void PlaceInCrowd(Agent& agent);
    void ApplyCrowdParams(Agent& agent);
    int FilterIndexFor(int areaMask);
    float PathRemaining(const Agent& agent) const;
    int CrowdCapacityFor(int agents) const;
    void FinishMesh();
    std::unique_ptr<dtCrowd, CrowdDeleter> MakeCrowd(int capacity) const;
    bool GrowCrowd();

    NavQuerySettings settings_;
    NavMeshBuildSettings buildSettings_;
    std::array<float, kNavAreaCount> areaCosts_;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<NavAgentId, Agent> agents_;
    std::vector<NavAgentId> agentOrder_;
    NavAgentId nextAgent_ = 1;
    std::vector<int> filterMasks_;  // crowd filter slot -> area mask
};

}  // namespace engine

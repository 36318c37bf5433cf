#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EnumNames.h"

namespace engine {

// Navigation areas by index. Area n is bit n of an area mask; the mesh holds
// up to 16 areas. "Not Walkable" geometry is an obstacle: it cuts the mesh.
inline constexpr int kNavAreaWalkable = 0;
inline constexpr int kNavAreaNotWalkable = 1;
inline constexpr int kNavAreaJump = 2;
inline constexpr int kNavAreaCount = 16;
inline constexpr int kNavAllAreas = -1;

// How the voxel build sees the agents it makes the mesh for; a
// NavMeshSurface's fields are these, under the same names.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // metres: the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f;    // metres of headroom
    float maxSlope = 45.0f;      // degrees; steeper ground is not walkable
    float stepHeight = 0.4f;     // metres an agent climbs without a ramp
    float cellSize = 0.1667f;    // metres per voxel across
    float cellHeight = 0.125f;   // metres per voxel up; a power of two keeps round heights exact
    float minRegionArea = 2.0f;  // square metres; smaller islands are dropped
    int tileSize = 128;          // voxels per tile side

    // Calls field(name, member) for each of the fields above, in the order
    // scene data writes them.
    template <class F>
    static void Fields(F&& field) {
        field("agentRadius", &NavMeshBuildSettings::agentRadius);
        field("agentHeight", &NavMeshBuildSettings::agentHeight);
        field("maxSlope", &NavMeshBuildSettings::maxSlope);
        field("stepHeight", &NavMeshBuildSettings::stepHeight);
        field("cellSize", &NavMeshBuildSettings::cellSize);
        field("cellHeight", &NavMeshBuildSettings::cellHeight);
        field("minRegionArea", &NavMeshBuildSettings::minRegionArea);
        field("tileSize", &NavMeshBuildSettings::tileSize);
    }
};

// Triangles in world space (three indices a triangle), all of one area.
struct NavMeshBuildSource {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    int area = kNavAreaWalkable;
};

// Result of a nearest-point search. A failed search has `hit` false and a
// position of infinities, which no caller can mistake for a place.
struct NavMeshHit {
    glm::vec3 position{std::numeric_limits<float>::infinity()};
    glm::vec3 normal{0.0f};
    float distance = std::numeric_limits<float>::infinity();  // metres from the query point
    int mask = 0;                                             // area bit of the polygon found
    bool hit = false;
};

enum class NavMeshPathStatus : int {
    PathComplete = 0,  // reaches the target
    PathPartial = 1,   // ends at the reachable point nearest the target
    PathInvalid = 2,   // no path
};

enum class ObstacleAvoidanceType : int {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

// Run-time limits of a navigation world.
struct NavQuerySettings {
    // Half sizes of the box searched for the mesh point nearest a path end or
    // an agent's destination (metres).
    glm::vec3 searchExtents{10.0f, 10.0f, 10.0f};
    int maxSearchNodes = 4096;
    int maxAgents = 256;          // the most agents on the mesh at once
    float maxAgentRadius = 1.0f;  // metres; larger agents are steered as this size
};

// How one agent moves: what the crowd steering needs of a NavMeshAgent,
// whose fields of these names they are.
struct NavAgentParams {
    float radius = 0.5f;            // metres
    float height = 2.0f;            // metres
    float speed = 3.5f;             // metres per second
    float angularSpeed = 120.0f;    // degrees per second, turning toward its heading
    float acceleration = 8.0f;      // metres per second squared
    float stoppingDistance = 0.0f;  // metres short of the destination at which it stops
    bool autoBraking = true;        // slow down on the way into the destination
    int areaMask = kNavAllAreas;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;

    friend bool operator==(const NavAgentParams&, const NavAgentParams&) = default;
};

using NavAgentId = std::uint32_t;

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ObstacleAvoidanceType,
                  {engine::ObstacleAvoidanceType::NoObstacleAvoidance, "NoObstacleAvoidance"},
                  {engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance, "LowQualityObstacleAvoidance"},
                  {engine::ObstacleAvoidanceType::MedQualityObstacleAvoidance, "MedQualityObstacleAvoidance"},
                  {engine::ObstacleAvoidanceType::GoodQualityObstacleAvoidance, "GoodQualityObstacleAvoidance"},
                  {engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance, "HighQualityObstacleAvoidance"})
ENGINE_ENUM_NAMES(engine::NavMeshPathStatus, {engine::NavMeshPathStatus::PathComplete, "PathComplete"},
                  {engine::NavMeshPathStatus::PathPartial, "PathPartial"},
                  {engine::NavMeshPathStatus::PathInvalid, "PathInvalid"})

/*
 * Sends the agent round a cyclic list of waypoints. Start picks the first usable entry and gives
 * the agent its position; a PatrolStep that finds the agent within its stopping distance advances
 * the index and sends it on. hasRoute_ gates the stepping: Start sets it when it finds a waypoint,
 * and PatrolStep clears it when none is left.
 */
#include "game/enemies/WaypointPatrol.h"

#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"

void WaypointPatrol::Bind(engine::ClassBuilder<WaypointPatrol>& b) {
    b.Field("navMeshAgent", &WaypointPatrol::navMeshAgent).Field("waypoints", &WaypointPatrol::waypoints);
}

int WaypointPatrol::NextWaypoint(int from) const {
    const int n = static_cast<int>(waypoints.size());
    for (int step = 1; step <= n; ++step) {
        // With 4 waypoints, from 3 and from -1 both give 0 at step 1. The added n lifts a negative
        // remainder back into range. As step runs up to n, a route with one usable waypoint
        // returns that same one again.
        const int i = ((from + step) % n + n) % n;
        const engine::Transform* w = waypoints[static_cast<std::size_t>(i)].Get();
        if (w && !w->IsPendingDestroy()) return i;
    }
    return -1;
}

void WaypointPatrol::Start() {
    if (!observer) engine::Log::Error("WaypointPatrol: no observer, so this enemy never catches", this);
    // The first usable waypoint: index 0 unless that entry is none.
    const int first = waypoints.empty() ? -1 : NextWaypoint(-1);
    if (first < 0) {
        // The radar still works: the enemy chases and then stands where the chase ended.
        engine::Log::Error("WaypointPatrol: no waypoints, so this enemy does not patrol", this);
    } else {
        hasRoute_ = true;
        m_CurrentWaypointIndex = first;
        SendAgentTo(waypoints[static_cast<std::size_t>(first)]->Position());
    }
    if (engine::NavMeshAgent* agent = navMeshAgent.Get(); agent && hasRoute_ && agent->StoppingDistance() <= 0.0f)
        engine::Log::Warning(
            "WaypointPatrol: the agent's stopping distance is 0, so no waypoint ever counts as reached", this);
    SubscribeRadar();
}

void WaypointPatrol::PatrolStep() {
    if (!hasRoute_ || !AgentReady()) return;
    engine::NavMeshAgent* agent = navMeshAgent.Get();
    // Both early returns leave the index alone, so the agent keeps its present target.
    if (!(agent->RemainingDistance() < agent->StoppingDistance())) return;
    const int next = NextWaypoint(m_CurrentWaypointIndex);
    if (next < 0) {
        hasRoute_ = false;
        engine::Log::Error("WaypointPatrol: every waypoint is gone, so this enemy stops patrolling", this);
        return;
    }
    m_CurrentWaypointIndex = next;
    SendAgentTo(waypoints[static_cast<std::size_t>(next)]->Position());
}

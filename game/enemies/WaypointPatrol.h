#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyMover.h"

// An enemy walking a cyclic route of waypoints on the navigation mesh,
// chasing what its radar detects and fleeing repelling zones.
class WaypointPatrol : public EnemyMover {
    ENGINE_COMPONENT(WaypointPatrol, EnemyMover)

public:
    static void Bind(engine::ClassBuilder<WaypointPatrol>& b);

    int CurrentWaypointIndex() const { return m_CurrentWaypointIndex; }

    std::vector<engine::Ref<engine::Transform>> waypoints;
    int m_CurrentWaypointIndex = 0;

    void Start() override;

protected:
    void PatrolStep() override;

private:
    // The next listed waypoint after `from`, cyclically, skipping none
    // entries; -1 when the route has none.
    int NextWaypoint(int from) const;

    bool hasRoute_ = false;
};

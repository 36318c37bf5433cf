#pragma once

#include <glm/vec3.hpp>

#include "game/enemies/EnemyMover.h"

// An enemy roaming to random points inside its radar's volume, chasing what
// the radar detects (unless it only roams) and fleeing repelling zones.
class RandomNavMeshAgent : public EnemyMover {
    ENGINE_COMPONENT(RandomNavMeshAgent, EnemyMover)

public:
    static void Bind(engine::ClassBuilder<RandomNavMeshAgent>& b);

    engine::Ref<::Observer> Observer() const { return observer; }

    // How many random draws one frame may make before it gives up until the next.
    static constexpr int kDrawsPerFrame = 3;

    float checkBlockRadius = 2.0f;  // metres
    bool isBlocked = false;
    bool canFollowTarget = true;

    void Start() override;

protected:
    void PatrolStep() override;

private:
    // Sends the agent to the mesh point nearest a random point of the radar's
    // volume; a draw with no mesh point near is drawn again, and after a
    // few failures the next frame tries anew. False when no point was sent.
    bool MoveToNewRandomPosition();
    glm::vec3 RandomPointInBounds();
    // Another enabled enemy within checkBlockRadius, ahead of where this one walks.
    bool CheckBlocked() const;

    bool needsPoint_ = false;
    bool reportedNoArea_ = false;
};

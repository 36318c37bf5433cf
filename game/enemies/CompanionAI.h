#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

#include <glm/glm.hpp>

// A companion that walks to the hero on the navigation mesh while the hero
// is within `distance` of it, and otherwise stands where it is. Its animator
// gets "isWalking" from the agent's speed.
class CompanionAI : public engine::Component {
    ENGINE_COMPONENT(CompanionAI, engine::Component)

public:
    static void Bind(engine::ClassBuilder<CompanionAI>& b);

    // How far the hero (or the companion, while standing) must move before
    // the agent is given a new destination; nearer changes keep the path.
    static constexpr float kRepathMetres = 0.1f;

    engine::Ref<engine::NavMeshAgent> agent;  // the agent on its own object, taken at start
    engine::Ref<engine::Animator> animator;   // the animator on its own object, taken at start
    engine::Ref<engine::Transform> player;    // the hub's hero, taken at start
    float distance = 0.0f;                    // follow radius, metres
    float speed = 0.0f;                       // the agent's speed, metres per second

protected:
    void Start() override;
    void Update() override;

private:
    void SetDestination(const glm::vec3& destination, bool following);

    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool following_ = false;
    bool warnedMissing_ = false;
    bool warnedOffMesh_ = false;
};

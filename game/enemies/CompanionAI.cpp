#include "game/enemies/CompanionAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/PlayerHub.h"

#include <cmath>

namespace {
const int kIsWalking = engine::Animator::StringToHash("isWalking");
}

void CompanionAI::Bind(engine::ClassBuilder<CompanionAI>& b) {
    b.Field("agent", &CompanionAI::agent)
        .Field("animator", &CompanionAI::animator)
        .Field("player", &CompanionAI::player)
        .Field("distance", &CompanionAI::distance)
        .Field("speed", &CompanionAI::speed);
}

void CompanionAI::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    animator = GetComponent<engine::Animator>();
    engine::Ref<PlayerHub> hub = PlayerHub::Instance();
    engine::GameObject* hero = hub ? hub->Player().Get() : nullptr;
    player = hero ? hero->transform() : nullptr;
    hasDestination_ = false;
}

void CompanionAI::SetDestination(const glm::vec3& destination, bool following) {
    // A new path only for a change of mind or a real move: asking again every
    // frame for nearly the same point would replan for nothing.
    if (hasDestination_ && following == following_ && glm::distance(destination, destination_) <= kRepathMetres)
        return;
    if (agent->SetDestination(destination)) {
        destination_ = destination;
        hasDestination_ = true;
        following_ = following;
    }
}

void CompanionAI::Update() {
    if (!agent || !player) {
        if (!warnedMissing_)
            engine::Log::Error(std::string("CompanionAI: no ") +
                                   (!agent ? "NavMeshAgent on its object" : "player from the GameManager") +
                                   "; the companion stands still",
                               this);
        warnedMissing_ = true;
        return;
    }
    if (!agent->IsOnNavMesh()) {
        // The agent itself complains at every destination given off the mesh.
        if (!warnedOffMesh_) engine::Log::Warning("CompanionAI: the agent is not on a navigation mesh", this);
        warnedOffMesh_ = true;
    } else {
        warnedOffMesh_ = false;
        const glm::vec3 own = transform()->Position();
        const glm::vec3 hero = player->Position();
        if (glm::distance(own, hero) < distance) SetDestination(hero, true);
        else SetDestination(own, false);
    }

    // A speed from data that is not a positive number stops the agent
    // rather than handing the crowd something it would divide by.
    agent->SetSpeed(std::isfinite(speed) && speed > 0.0f ? speed : 0.0f);

    if (animator) {
        const float moving = glm::length(agent->Velocity());
        animator->SetBool(kIsWalking, std::isfinite(moving) && moving > 0.1f);
    }
}

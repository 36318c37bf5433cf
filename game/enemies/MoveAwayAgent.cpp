#include "game/enemies/MoveAwayAgent.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "game/enemies/EnemyMover.h"

namespace {
// The mover of an object, whichever kind it is; none when it has none, or
// when its mover is switched off.
EnemyMover* MoverOf(engine::GameObject* object) {
    EnemyMover* mover = object->GetComponent<EnemyMover>();
    if (!mover || !mover->IsActiveAndEnabled() || mover->IsPendingDestroy()) return nullptr;
    return mover;
}
}  // namespace

void MoveAwayAgent::Bind(engine::ClassBuilder<MoveAwayAgent>& b) {
    b.Field("colliderDetector", &MoveAwayAgent::colliderDetector);
}

void MoveAwayAgent::OnEnable() {
    ColliderDetector* d = colliderDetector.Get();
    if (!d) {
        engine::Log::Error("MoveAwayAgent: no ColliderDetector, so the zone repels nothing", this);
        return;
    }
    d->onStayTrigger.AddListener(this, &MoveAwayAgent::EnemyEnterInRange);
    d->onExitTrigger.AddListener(this, &MoveAwayAgent::ReleaseEnemy);
    subscribed_ = d;
}

void MoveAwayAgent::OnDisable() {
    if (ColliderDetector* d = subscribed_.Get()) {
        d->onStayTrigger.RemoveListener(this, &MoveAwayAgent::EnemyEnterInRange);
        d->onExitTrigger.RemoveListener(this, &MoveAwayAgent::ReleaseEnemy);
    }
    subscribed_ = nullptr;
}

void MoveAwayAgent::EnemyEnterInRange(engine::Collider* collider) {
    if (!collider) return;
    engine::GameObject* object = collider->gameObject();
    EnemyMover* mover = MoverOf(object);
    // An agent that cannot take a destination is left alone, feared or not.
    if (!mover || !mover->AgentReady()) return;
    const glm::vec3 p = object->transform()->Position();
    glm::vec3 away = p - transform()->Position();
    const float length = glm::length(away);
    away = length <= 0.00001f ? glm::vec3(0.0f) : away / length;
    // The zone's full depth along the world z axis, however deep inside the enemy stands.
    engine::Collider* volume = subscribed_ ? subscribed_->Collider() : nullptr;
    const float push = volume ? 2.0f * volume->Bounds().extents.z : 0.0f;
    mover->SetFeared();
    mover->Agent()->SetDestination(p + away * push);
}

void MoveAwayAgent::ReleaseEnemy(engine::Collider* collider) {
    if (!collider) return;
    if (EnemyMover* mover = MoverOf(collider->gameObject())) mover->Release();
}

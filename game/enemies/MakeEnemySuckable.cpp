/*
 * Puts one enemy into its capturable state in a single pass, in the order tag, mover, agent, body,
 * collider. The steps are not undone if a later one cannot be carried out.
 */
#include "game/enemies/MakeEnemySuckable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyMover.h"

void MakeEnemySuckable::Bind(engine::ClassBuilder<MakeEnemySuckable>& b) {
    b.Field("overrideTag", &MakeEnemySuckable::overrideTag)
        .Handler("Listener_SetUp", &MakeEnemySuckable::Listener_SetUp);
}

void MakeEnemySuckable::Listener_SetUp(engine::Transform* obj) {
    if (!obj || obj->IsPendingDestroy()) return;
    engine::GameObject* object = obj->gameObject();
    object->SetTag(overrideTag);
    auto* mover = object->GetComponent<EnemyMover>();
    // An object without a mover keeps the new tag, but its body and collider stay as they were.
    if (!mover) return;
    // The mover and its agent are separate components, so each is switched off by itself.
    mover->SetEnabled(false);
    if (engine::NavMeshAgent* agent = mover->Agent().Get()) agent->SetEnabled(false);
    // A trigger no longer rests on the ground, so with gravity left on the body would sink through
    // it.
    if (auto* body = object->GetComponent<engine::Rigidbody>())
        body->SetUseGravity(false);
    else
        engine::Log::Warning("MakeEnemySuckable: " + object->Path() + " has no rigid body to keep afloat", this);
    if (auto* collider = object->GetComponent<engine::Collider>())
        collider->SetIsTrigger(true);
    else
        engine::Log::Warning("MakeEnemySuckable: " + object->Path() + " has no collider for the vacuum to take", this);
}

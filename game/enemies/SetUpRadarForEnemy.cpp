/*
 * Passes one shared radar to each created object that has a mover.
 */
#include "game/enemies/SetUpRadarForEnemy.h"

#include "engine/core/SerialTypes.h"
#include "game/enemies/EnemyMover.h"

void SetUpRadarForEnemy::Bind(engine::ClassBuilder<SetUpRadarForEnemy>& b) {
    b.Field("colliderEvents", &SetUpRadarForEnemy::colliderEvents)
        .Handler("Listener_SetupRadar", &SetUpRadarForEnemy::Listener_SetupRadar);
}

void SetUpRadarForEnemy::Listener_SetupRadar(engine::GameObject* createdObject) {
    if (!createdObject) return;
    // The reference is read at each call, so changing colliderEvents affects only enemies set up
    // afterwards.
    if (auto* mover = createdObject->GetComponent<EnemyMover>()) mover->SetRadar(colliderEvents.Get());
}

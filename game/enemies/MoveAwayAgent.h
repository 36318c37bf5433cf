#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/blocks/ColliderDetector.h"

// A volume that frightens enemies: every mover inside is feared (it cannot
// catch) and sent away from the zone, each physics step; leaving lets it
// return to its patrol.
class MoveAwayAgent : public engine::Component {
    ENGINE_COMPONENT(MoveAwayAgent, engine::Component)

public:
    static void Bind(engine::ClassBuilder<MoveAwayAgent>& b);

    engine::Ref<ColliderDetector> colliderDetector;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnemyEnterInRange(engine::Collider* collider);
    void ReleaseEnemy(engine::Collider* collider);

    // The detector subscribed to, so disabling unsubscribes from that one.
    engine::Ref<ColliderDetector> subscribed_;
};

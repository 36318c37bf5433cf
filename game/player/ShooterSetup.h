#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/blocks/Projectile.h"

// Shooter mode: while enabled, the HUD's shooter panel shows and its shoot
// button (heard through the play events) fires magic shots at whatever lies under the centre of the screen
// (50 m straight ahead when nothing does). Each shot spends a vacuum charge
// through onShoot.
class ShooterSetup : public engine::Component {
    ENGINE_COMPONENT(ShooterSetup, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ShooterSetup>& b);

    // How far ahead a shot at the empty sky is aimed (metres).
    static constexpr float kSkyShotDistance = 50.0f;

    void Shoot();

    engine::Ref<Projectile> toShoot;
    engine::Ref<engine::Transform> shootPoint;
    engine::BindableEvent<> onShoot;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rig/AimBody.h"
#include "engine/rig/OrbitalFollowBody.h"
#include "engine/rig/VirtualCamera.h"

// The scene's one follow camera on the hero: it knows the rig's virtual
// camera and its orbital and aim bodies, sets what the camera follows and
// looks at, and carries whether automatic recentering is allowed at all.
class PlayerVirtualCamera : public engine::Component {
    ENGINE_COMPONENT(PlayerVirtualCamera, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerVirtualCamera>& b);

    // The follow camera registered last while it lives, else the first one in
    // the loaded scenes (kept from then on); none in a scene without one.
    static engine::Ref<PlayerVirtualCamera> Instance();

    engine::Ref<engine::VirtualCamera> PlayerCamera() const { return playerCamera; }
    // The virtual camera's bodies, fetched again whenever the cached one is
    // gone; none without a camera or without such a body on it.
    engine::OrbitalFollowBody* OrbitBody();
    engine::AimBody* AimBody();
    // Follows and looks at the same transform (none clears both).
    void SetTarget(engine::Transform* target);
    bool EnabledRecenter() const { return enabledRecenter; }
    void SetEnabledRecenter(bool value) { enabledRecenter = value; }

    engine::Ref<engine::VirtualCamera> playerCamera;
    engine::Ref<engine::OrbitalFollowBody> orbitBody;
    engine::Ref<engine::AimBody> aimBody;
    bool enabledRecenter = true;

protected:
    void Awake() override;
};

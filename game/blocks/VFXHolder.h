#pragma once

#include <set>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

// The scene's particle effects by type: one placed effect per type, moved,
// restarted and reparented on every request, so nothing is created or
// pooled while playing.
class VFXHolder : public engine::Component {
    ENGINE_COMPONENT(VFXHolder, engine::Component)

public:
    enum class VFXType : int { hit = 0, bossHit = 1, crushed = 2, groundHit = 3, henHit = 4, Explosion = 5 };

    // One row of the effect table.
    struct VFXData {
        VFXType type = VFXType::hit;
        engine::Ref<engine::ParticleSystem> effect;

        template <class V>
        void Visit(V& v) {
            v("type", type);
            v("effect", effect);
        }
    };

    static void Bind(engine::ClassBuilder<VFXHolder>& b);

    // The holder created last while it lives, else the first in the loaded scenes (kept from then on).
    static engine::Ref<VFXHolder> Instance();

    // Plays the type's effect at a world pose and local scale, then puts it
    // under `parent` (the holder when none), keeping its world pose and scale.
    void CreateVFX(VFXType vFXType, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                   engine::Transform* parent);

    const std::vector<VFXData>& VFXsData() const { return vFXsData; }
    void SetVFXsData(std::vector<VFXData> data) { vFXsData = std::move(data); }

    std::vector<VFXData> vFXsData;

protected:
    void Awake() override;

private:
    // Types whose missing effect was reported: one line each, not one per request.
    std::set<VFXType> reported_;
};

ENGINE_ENUM_NAMES(VFXHolder::VFXType, {VFXHolder::VFXType::hit, "hit"}, {VFXHolder::VFXType::bossHit, "bossHit"},
                  {VFXHolder::VFXType::crushed, "crushed"}, {VFXHolder::VFXType::groundHit, "groundHit"},
                  {VFXHolder::VFXType::henHit, "henHit"}, {VFXHolder::VFXType::Explosion, "Explosion"})

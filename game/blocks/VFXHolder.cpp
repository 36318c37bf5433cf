#include "game/blocks/VFXHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/SerialTypes.h"

void VFXHolder::Bind(engine::ClassBuilder<VFXHolder>& b) {
    b.Field("vFXsData", &VFXHolder::vFXsData);
}

engine::Ref<VFXHolder> VFXHolder::Instance() {
    return engine::SceneInstance<VFXHolder>::Get();
}

void VFXHolder::Awake() {
    engine::SceneInstance<VFXHolder>::Register(*this);
}

void VFXHolder::CreateVFX(VFXType vFXType, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                          engine::Transform* parent) {
    // The first row of the type counts; later rows of the same type are spares nobody plays.
    engine::ParticleSystem* effect = nullptr;
    bool found = false;
    for (const VFXData& row : vFXsData)
        if (row.type == vFXType) {
            effect = row.effect.Get();
            found = true;
            break;
        }
    if (!found || !effect || effect->IsPendingDestroy()) {
        if (reported_.insert(vFXType).second)
            engine::Log::Error("No VFX found for type " + engine::EnumName(vFXType), this);
        return;
    }
    reported_.erase(vFXType);  // an effect placed again is reported again once it goes
    engine::Transform* t = effect->transform();
    t->SetPositionAndRotation(position, rotation);
    // Deactivating stops and clears a running effect, so a request while it plays restarts it here.
    engine::GameObject* object = effect->gameObject();
    object->SetActive(false);
    object->SetActive(true);
    t->SetLocalScale(scale);
    effect->Play();
    if (!parent || parent->IsPendingDestroy()) parent = transform();
    t->SetParent(parent, true);
}

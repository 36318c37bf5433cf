/*
 * Turns calls from the scene data into requests to the effect holder. The listeners differ in the
 * pose and parent they pick, and end in Play, which looks the holder up again on each call and
 * adds the configured type and scale.
 */
#include "game/blocks/VFXTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"

namespace {
bool Gone(const engine::Transform* t) {
    return !t || t->IsPendingDestroy();
}
}  // namespace

void VFXTrigger::Bind(engine::ClassBuilder<VFXTrigger>& b) {
    using engine::Transform;
    // The template argument picks which overload is meant; the bare method name would be
    // ambiguous. Both forms share one bound name.
    b.Field("vFXType", &VFXTrigger::vFXType)
        .Field("scaleOverride", &VFXTrigger::scaleOverride)
        .Overload<void()>("Listener_DoVFX", &VFXTrigger::Listener_DoVFX)
        .Overload<void(Transform*)>("Listener_DoVFX", &VFXTrigger::Listener_DoVFX)
        .Overload<void()>("Listener_DoVFXNoRotation", &VFXTrigger::Listener_DoVFXNoRotation)
        .Overload<void(Transform*)>("Listener_DoVFXNoRotation", &VFXTrigger::Listener_DoVFXNoRotation)
        .Handler("Listener_DoVFXNoRotationParent", &VFXTrigger::Listener_DoVFXNoRotationParent);
}

void VFXTrigger::Play(const glm::vec3& position, const glm::quat& rotation, engine::Transform* parent) {
    engine::Ref<VFXHolder> holder = VFXHolder::Instance();
    if (!holder) {
        // The flag is not cleared again, so a trigger logs this once however often it is called.
        if (!reportedNoHolder_) engine::Log::Error("VFXTrigger: the scene has no VFXHolder", this);
        reportedNoHolder_ = true;
        return;
    }
    holder->CreateVFX(vFXType, position, rotation, scaleOverride, parent);
}

void VFXTrigger::Listener_DoVFX() {
    Play(transform()->Position(), transform()->Rotation(), nullptr);
}

void VFXTrigger::Listener_DoVFX(engine::Transform* target) {
    if (Gone(target)) return;
    Play(target->Position(), target->Rotation(), nullptr);
}

void VFXTrigger::Listener_DoVFXNoRotation() {
    // glm takes w first, so this is the identity rotation.
    Play(transform()->Position(), glm::quat(1, 0, 0, 0), nullptr);
}

void VFXTrigger::Listener_DoVFXNoRotation(engine::Transform* target) {
    if (Gone(target)) return;
    Play(target->Position(), glm::quat(1, 0, 0, 0), nullptr);
}

void VFXTrigger::Listener_DoVFXNoRotationParent(engine::Transform* target) {
    if (Gone(target)) return;
    Play(target->Position(), glm::quat(1, 0, 0, 0), target);
}

/*
 * Moves the real camera to the live virtual camera, blending when that one changes. ManualUpdate
 * asks the world's RigSystem for the live camera and starts or drops a blend if it differs from
 * active_. It then updates the live camera, mixes in the pose being left while a blend runs, and
 * writes the result to its own transform. Enabling and disabling register and unregister the brain
 * with that system.
 */
#include "engine/rig/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/rig/RigSystem.h"
#include "engine/rig/VirtualCamera.h"

namespace engine {

namespace {
bool g_logChanges = false;
}  // namespace

void CameraBrain::SetLogChanges(bool on) {
    g_logChanges = on;
}

void CameraBrain::Bind(ClassBuilder<CameraBrain>& b) {
    b.Field("defaultBlend", &CameraBrain::defaultBlend);
}

// Apart from Cut, the styles run from 0 at t = 0 to 1 at t = 1. At t = 0.25 EaseIn gives 0.0625,
// EaseOut 0.4375 and EaseInOut 0.0625 * 2.5 = 0.15625.
float CameraBlendDefinition::Weight(CameraBlendStyle style, float t) {
    t = Mathf::Clamp01(t);
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.0f;
        case CameraBlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::Linear:
            return t;
    }
    return 1.0f;  // a style number the table does not know: cut
}

void CameraBrain::OnEnable() {
    if (World* w = gameObject()->GetWorld()) RigSystem::Of(*w).Register(*this);
}

void CameraBrain::OnDisable() {
    if (World* w = gameObject()->GetWorld())
        if (RigSystem* s = w->GetSystem<RigSystem>()) s->Unregister(*this);
}

float CameraBrain::BlendProgress() const {
    if (!blending_ || blendDuration_ <= 0.0f) return 1.0f;
    return Mathf::Clamp01(blendElapsed_ / blendDuration_);
}

void CameraBrain::ManualUpdate(float dt) {
    World* world = gameObject()->GetWorld();
    RigSystem* rig = world ? world->GetSystem<RigSystem>() : nullptr;
    VirtualCamera* live = rig ? rig->LiveCamera() : nullptr;
    Transform* own = transform();

    if (live != active_.Get()) {
        VirtualCamera* outgoing = active_.Get();
        const CameraBlendDefinition blend = defaultBlend;
        // The first live camera is taken at once, as hadActive_ is still false. After a spell with
        // none hadActive_ stays true, so the next one blends in from the real camera's pose.
        if (live && hadActive_ && blend.style != CameraBlendStyle::Cut && blend.time > 0.0f) {
            // Cutting into a blend that is already running starts from where
            // the camera is now: the outgoing camera alone would jump.
            blendFrom_ = (outgoing && outgoing->IsActiveAndEnabled() && !blending_) ? outgoing : nullptr;
            // Stored even when blendFrom_ is set, because the blend falls back on it if the
            // outgoing camera is disabled midway.
            blendFromPose_ = {own->Position(), own->Rotation()};
            blendStyle_ = blend.style;
            blendDuration_ = blend.time;
            blendElapsed_ = 0.0f;
            blending_ = true;
        } else {
            blending_ = false;
            blendFrom_ = nullptr;
        }
        active_ = live;
        if (g_logChanges)
            Log::Debug(
                "Camera brain on " + gameObject()->Path() + ": live camera " +
                    (live ? live->gameObject()->Path() : std::string("none")) +
                    (blending_ ? " (" + EnumName(blendStyle_) + " blend over " + std::to_string(blendDuration_) + " s)"
                               : std::string()),
                this);
    }
    if (!live) {
        blending_ = false;
        blendFrom_ = nullptr;
        return;
    }
    hadActive_ = true;

    live->UpdateCameraState(dt, rig->Pass());
    CameraPose out = live->State();
    if (blending_) {
        // Time is added before weighing, so the first frame already moves: 0.5 s into a 2 s blend
        // gives t = 0.25. A negative dt does not run the blend backwards.
        blendElapsed_ += std::max(dt, 0.0f);
        CameraPose from = blendFromPose_;
        if (VirtualCamera* f = blendFrom_.Get(); f && f->IsActiveAndEnabled()) {
            f->UpdateCameraState(dt, rig->Pass());
            from = f->State();
        }
        const float t = Mathf::Clamp01(blendElapsed_ / blendDuration_);
        const float w = CameraBlendDefinition::Weight(blendStyle_, t);
        out.position = Vec3::LerpUnclamped(from.position, out.position, w);
        out.rotation = Quat::Slerp(from.rotation, out.rotation, w);
        // Every style weighs 1 here, so the pose is already the new camera's and ending the blend
        // causes no jump.
        if (t >= 1.0f) {
            blending_ = false;
            blendFrom_ = nullptr;
        }
    }
    own->SetPositionAndRotation(out.position, out.rotation);
}

}  // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/rig/CameraPose.h"

namespace engine {

class VirtualCamera;

// How the brain moves from one virtual camera to the next.
enum class CameraBlendStyle : int {
    Cut = 0,        // at once, whatever the time
    EaseInOut = 1,  // slow, fast, slow
    EaseIn = 2,     // slow start
    EaseOut = 3,    // slow end
    Linear = 4,
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  // seconds; 0 or less is a cut
    template <class V>
    void Visit(V& v) {
        v("style", style);
        v("time", time);
    }
    // The blend's weight of the new camera after `t` of its time (0..1).
    static float Weight(CameraBlendStyle style, float t);
};

// Sits on the real camera's object and puts it where the live virtual camera
// of the world is, after every LateUpdate and after the animators. The live
// camera is the active and enabled one of highest priority, the one enabled
// last among equals. When the live camera changes, the brain blends from
// where the real camera was (or from the outgoing camera while that one is
// still active and enabled) to the new one with its default blend. Without
// any live virtual camera the real camera stays where it is. Blends run on
// scaled time.
//
// Scene data: "defaultBlend" ({"style": "EaseInOut", "time": seconds}).
class CameraBrain final : public Component {
    ENGINE_COMPONENT(CameraBrain, Component)

public:
    static void Bind(ClassBuilder<CameraBrain>& b);
    // Whether each change of live camera is a debug log line (for --verbose).
    static void SetLogChanges(bool on);

    const CameraBlendDefinition& DefaultBlend() const { return defaultBlend; }
    void SetDefaultBlend(const CameraBlendDefinition& blend) { defaultBlend = blend; }

    // The virtual camera the brain follows now (the one blended to while blending).
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    bool IsBlending() const { return blending_; }
    // 0..1 of the running blend's time; 1 when not blending.
    float BlendProgress() const;

    // One step of the brain: choose, blend, move the real camera.
    void ManualUpdate(float dtSeconds);

    CameraBlendDefinition defaultBlend;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> active_;
    bool hadActive_ = false;  // a camera was live before, so a change may blend
    bool blending_ = false;
    Ref<VirtualCamera> blendFrom_;  // the outgoing camera, while it stays live
    CameraPose blendFromPose_;      // where the real camera was when the blend began
    CameraBlendStyle blendStyle_ = CameraBlendStyle::Cut;
    float blendDuration_ = 0.0f;
    float blendElapsed_ = 0.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraBlendStyle, {engine::CameraBlendStyle::Cut, "Cut"},
                  {engine::CameraBlendStyle::EaseInOut, "EaseInOut"}, {engine::CameraBlendStyle::EaseIn, "EaseIn"},
                  {engine::CameraBlendStyle::EaseOut, "EaseOut"}, {engine::CameraBlendStyle::Linear, "Linear"})

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/indicators/SerializableObservableCollection.h"
#include "game/indicators/UITarget.h"
#include "game/indicators/UITargetObject.h"

#include <vector>

// Keeps one pooled indicator for every registered target and, after each
// frame's updates, places it: the target's icon at its projection through
// the player's camera while that lies inside the placement area, otherwise
// an arrow on the area's edge turned toward the target. Lives on a canvas
// whose world positions are screen pixels. One per scene that shows
// indicators.
class UITargetsOperator : public engine::Component {
    ENGINE_COMPONENT(UITargetsOperator, engine::Component)

public:
    // One pool entry: an indicator and whether it is in use.
    struct UITargetObjectPooled {
        engine::Ref<UITargetObject> uITargetObject;
        bool isActive = false;

        template <class V>
        void Visit(V& v) {
            v("uITargetObject", uITargetObject);
            v("isActive", isActive);
        }
    };

    static void Bind(engine::ClassBuilder<UITargetsOperator>& b);

    // The operator created last in this world. It is never cleared, but one
    // that has been destroyed (or is about to be) reads as none, so targets
    // wait for a new operator rather than registering with a dead one.
    static engine::Ref<UITargetsOperator> Instance();

    void OnTargetAdded(engine::Ref<UITarget> target);
    void OnTargetRemoved(engine::Ref<UITarget> target);
    // The first free pool entry whose indicator still exists (marked in
    // use), or a new copy of the template under `boundary`; none when there
    // is no template.
    engine::Ref<UITargetObject> GetPooledUITargetObject();
    // The entry showing `target`: one in use first, else a released one
    // that last showed it; none when no entry has it.
    UITargetObjectPooled* FindUITargetObjectForTarget(const engine::Ref<UITarget>& target);
    void UpdateArrowPosition(UITargetObject& indicator);

    engine::Ref<UITargetObject> uITargetObject;  // the template copied for each new indicator
    std::vector<UITargetObjectPooled> pooledUITargetObjects;  // in creation order; never shrinks
    engine::Ref<engine::Camera> playerCamera;
    SerializableObservableCollection<engine::Ref<UITarget>> uITargets;
    engine::Ref<engine::RectTransform> boundary;  // the parent of every new indicator
    engine::Ref<engine::Transform> minPoint;      // lower-left corner of the placement area, pixels
    engine::Ref<engine::Transform> maxPoint;      // upper-right corner, pixels
    float indicatorMovingSpeed = 50.0f;           // the longest move of an indicator in one frame, pixels

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // What every placement of one frame shares, read once.
    struct FrameView {
        engine::Camera* camera = nullptr;
        glm::vec3 cameraPosition{0.0f};
        glm::vec3 lower{0.0f};  // minPoint's position
        glm::vec3 upper{0.0f};  // maxPoint's position
        // Laid out already, when the indicators' arrows may be laid out
        // beneath it alone (a canvas that is not pixel perfect).
        engine::RectTransform* layoutParent = nullptr;
    };
    // False, with one error line, when the camera or a corner is missing.
    bool BeginFrame(FrameView& view, bool sharedLayout);
    void Place(UITargetObject& indicator, const FrameView& view);

    bool warnedSpeed_ = false;
    bool warnedSetUp_ = false;
    bool warnedTemplate_ = false;
    bool warnedBoundary_ = false;
};

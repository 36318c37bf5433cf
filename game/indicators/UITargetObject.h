#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/indicators/UITarget.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

// One on-screen indicator: an icon, an edge arrow, an animated layer and a
// distance label, shown for the target it is bound to. The operator owns
// and places these; nothing else calls them.
class UITargetObject : public engine::Component {
    ENGINE_COMPONENT(UITargetObject, engine::Component)

public:
    static void Bind(engine::ClassBuilder<UITargetObject>& b);

    // Binds the indicator to a target and dresses it from the target's settings.
    void SetUpUITarget(engine::Ref<UITarget> target);
    // The arrow's local rotation, Euler angles in degrees.
    void SetUpArrowRotation(float x, float y, float z);
    // The arrow image's pixel-adjusted rectangle (empty without an arrow).
    engine::Rect GetPixelAdjustedRect() const;
    // The same rectangle when the layout above this indicator is known to be
    // up to date: `parent` is the rect transform this indicator should sit
    // under, on a canvas that is not pixel perfect. Lays out only the
    // indicator and its arrow instead of the whole chain up to the canvas,
    // and falls back to GetPixelAdjustedRect for any other arrangement.
    engine::Rect ArrowRectUnder(engine::RectTransform& parent);
    // The arrow shows exactly when `value` and needArrow are both true.
    void SetEnableArrow(bool value);
    // The icon shows when `value` is true or the target wants no arrow.
    void SetEnableTargetImage(bool value);
    // The label reads the distance as a whole number of at least two digits, then " M".
    void SetDistanceWithPlayer(float value);

    bool Validate(std::string& error) const override;

    engine::Ref<engine::Image> targetImage;
    engine::Ref<engine::Image> arrow;
    engine::Ref<engine::Image> animationImage;
    engine::Ref<engine::Text> distanceText;
    engine::Ref<UITarget> uITarget;  // kept when the indicator is released
    bool needArrow = false;

private:
    engine::Ref<engine::RectTransform> ownRect_;
    engine::Ref<engine::RectTransform> arrowRect_;
    // The angles last written to the arrow and the arrow transform's stamp
    // right after, so writing the same angles again (most frames) is skipped
    // unless something else turned the arrow since.
    glm::vec3 arrowAngles_{0.0f};
    std::uint64_t arrowStamp_ = 0;
};

#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SerialTypes.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

// The on-screen movement stick. Pressing and dragging inside its background
// gives a direction of length at most 1; the walking hero and the vehicles
// read it every physics step. Hiding its object releases the stick.
class Joystick : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::DragHandler,
                 public engine::PointerUpHandler {
    ENGINE_COMPONENT(Joystick, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Joystick>& b);

    glm::vec2 InputDirection() const { return inputDirection; }
    float Horizontal() const { return inputDirection.x; }
    float Vertical() const { return inputDirection.y; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool isVariable = false;
    engine::Ref<engine::RectTransform> joystickBackground;
    engine::Ref<engine::RectTransform> joystickHandle;
    // Raised with the new direction after every placed drag step, at release
    // and at disable. A code event until vector arguments can travel through
    // scene bindings.
    engine::Event<glm::vec2> onJoyStickChange;
    bool clampedInput = false;          // digital mode: zero or unit length, ramped in by startInput
    float threshold = 0.2f;             // the digital mode's dead zone
    engine::AnimationCurve startInput;  // seconds since the press -> factor
    glm::vec2 inputDirection{0.0f};
    float crrTime = 0.0f;  // seconds since the press, for the ramp

protected:
    void OnDisable() override;

private:
    void DragStep(const engine::PointerEventData& eventData);
    void Release();
};

/*
 * Turns pointer presses and drags into a direction, stores it and raises it to listeners. A press
 * and each drag run the same DragStep, which measures the pointer against the background, moves
 * the handle and publishes the result. Pointer up and disable both end in Release, so a stick
 * hidden in mid-hold does not keep its last direction.
 */
#include "game/player/Joystick.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransformUtility.h"

void Joystick::Bind(engine::ClassBuilder<Joystick>& b) {
    b.Field("isVariable", &Joystick::isVariable)
        .Field("joystickBackground", &Joystick::joystickBackground)
        .Field("joystickHandle", &Joystick::joystickHandle)
        .Field("clampedInput", &Joystick::clampedInput)
        .Field("threshold", &Joystick::threshold)
        .Field("startInput", &Joystick::startInput);
}

void Joystick::OnPointerDown(engine::PointerEventData& eventData) {
    // The background moves under the finger before the step, so the direction is measured from its
    // new place.
    if (isVariable)
        if (engine::RectTransform* background = joystickBackground.Get())
            background->transform()->SetPosition({eventData.position.x, eventData.position.y, 0.0f});
    DragStep(eventData);
    // After the step on purpose: the press's own step still adds to the time
    // left over from the previous hold.
    if (clampedInput) crrTime = 0.0f;
}

void Joystick::OnDrag(engine::PointerEventData& eventData) {
    DragStep(eventData);
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::DragStep(const engine::PointerEventData& eventData) {
    engine::RectTransform* background = joystickBackground.Get();
    if (!background) return;
    glm::vec2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*background, eventData.position,
                                                                          eventData.pressEventCamera.Get(), local))
        return;
    const glm::vec2 size = background->GetRect().Size();

    // A background without area gives no direction rather than a division
    // by zero that would walk the hero to NaN.
    glm::vec2 input{0.0f};
    // Half the size maps to 1: on a background 200 wide, a local x of 50 gives 0.5, and the handle
    // then sits 0.5 * 200 / 3, about 33, from its anchor.
    if (size.x > 0.0f && size.y > 0.0f) input = {local.x / (size.x * 0.5f), local.y / (size.y * 0.5f)};
    if (glm::length(input) > 1.0f) input = glm::normalize(input);

    // Placed before the digital mode changes input, so the handle follows the finger and not the
    // snapped, ramped direction.
    if (engine::RectTransform* handle = joystickHandle.Get())
        handle->SetAnchoredPosition({input.x * size.x / 3.0f, input.y * size.y / 3.0f});

    if (clampedInput) {
        crrTime += engine::Time::UnscaledDeltaTime();
        // With a threshold of 0.2, a length of 0.15 becomes zero and 0.5 becomes a full 1, so the
        // drag distance no longer sets the strength.
        input = glm::length(input) > threshold ? glm::normalize(input) : glm::vec2(0.0f);
        // A curve without keys has no ramp to apply.
        if (startInput.KeyCount() > 0 && crrTime < startInput.Keys().back().time) input *= startInput.Evaluate(crrTime);
    }

    inputDirection = input;
    onJoyStickChange.Raise(inputDirection);
}

void Joystick::Release() {
    inputDirection = {0.0f, 0.0f};
    if (engine::RectTransform* handle = joystickHandle.Get()) handle->SetAnchoredPosition({0.0f, 0.0f});
    // Listeners get the zero direction too, so those that only follow the event also learn that
    // the hold is over.
    onJoyStickChange.Raise(inputDirection);
}

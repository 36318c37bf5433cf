#include "game/player/UIInputMapper.h"

#include "engine/input/InputSystem.h"

void UIInputMapper::Bind(engine::ClassBuilder<UIInputMapper>& b) {
    b.Event("OnPointerStateChange", &UIInputMapper::OnPointerStateChange)
        .Event("onActiveStateChange", &UIInputMapper::onActiveStateChange)
        .Field("stopInputOnExit", &UIInputMapper::stopInputOnExit);
}

glm::vec2 UIInputMapper::InputVector() const {
    float length = glm::length(inputVector);
    return length > 1e-5f ? inputVector / length : glm::vec2(0.0f);
}

void UIInputMapper::OnPointerDown(engine::PointerEventData&) {
    // lastMousePos is kept: the first frame measures from where the previous
    // hold last was.
    startRecording = true;
    OnPointerStateChange.Invoke(true);
}

void UIInputMapper::OnPointerUp(engine::PointerEventData&) {
    EndHold();
}

void UIInputMapper::OnPointerEnter(engine::PointerEventData&) {}

void UIInputMapper::OnPointerExit(engine::PointerEventData&) {
    if (stopInputOnExit) EndHold();
}

void UIInputMapper::EndHold() {
    startRecording = false;
    OnPointerStateChange.Invoke(false);
    inputVector = {0.0f, 0.0f};
}

void UIInputMapper::OnEnable() {
    // A release that came while the area was off never reached it; without
    // this the hold would outlive the finger.
    if (startRecording && !engine::Input::GetMouseButton(0)) EndHold();
    onActiveStateChange.Invoke(true);
}

void UIInputMapper::OnDisable() {
    onActiveStateChange.Invoke(false);
}

void UIInputMapper::Update() {
    if (!startRecording) return;
    glm::vec3 pointer = engine::Input::MousePosition();
    inputVector = {pointer.x - lastMousePos.x, pointer.y - lastMousePos.y};
    lastMousePos = pointer;
}

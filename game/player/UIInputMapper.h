#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

// An invisible drag area of the HUD: while a pointer is held on it, it
// measures the pointer's motion per frame (the follow camera orbits by it),
// and it tells when a hold begins and ends and when it is switched on or off.
class UIInputMapper : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerEnterHandler,
                      public engine::PointerExitHandler {
    ENGINE_COMPONENT(UIInputMapper, engine::Component)

public:
    static void Bind(engine::ClassBuilder<UIInputMapper>& b);

    // The last frame's pointer motion as a unit direction; (0, 0) when it was
    // shorter than 1e-5 pixels.
    glm::vec2 InputVector() const;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    glm::vec2 inputVector{0.0f};  // screen pixels moved in the last recording frame
    bool startRecording = false;  // a pointer is held on the area
    engine::BindableEvent<bool> OnPointerStateChange;
    engine::BindableEvent<bool> onActiveStateChange;
    glm::vec3 lastMousePos{0.0f};  // pointer position of the last recording frame
    bool stopInputOnExit = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EndHold();
};

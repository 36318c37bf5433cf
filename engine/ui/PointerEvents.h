#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>

namespace engine {

// What a pointer event tells its receiver. Positions are screen pixels.
struct PointerEventData {
    glm::vec2 position{0.0f};         // where the pointer is now
    glm::vec2 delta{0.0f};            // its move since the last event
    glm::vec2 pressPosition{0.0f};    // where it went down
    Ref<GameObject> pointerEnter;     // the object under the pointer that took the entry
    Ref<GameObject> pointerPress;     // the object that took the press (none once a drag took it over)
    Ref<GameObject> rawPointerPress;  // the object that was hit at the press
    Ref<GameObject> pointerDrag;      // the object that takes drags of this press
    Ref<Camera> pressEventCamera;     // the camera that saw the press (none on overlay canvases)
    Ref<Camera> enterEventCamera;     // the camera that sees the object under the pointer
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

// Components receive pointer events by deriving from these. An event goes
// to the object under the pointer or, when none of its components takes
// it, to the nearest parent that has one; every enabled receiver on that
// object gets it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// A press and a release on the same receiver.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
// Every move of a pressed pointer once it has moved past the drag threshold.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// The pressed selectable becomes the selected object; the one selected
// before is told it lost the selection.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine

/*
 * Derives a widget's state afresh on each call from its own flags and the event system's pointer
 * and selection, then maps that state to a tint. No state is stored here, so there is nothing to
 * reset when the pointer leaves or the widget is disabled.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Bind(ClassBuilder<Selectable>& b) {
    b.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
}

namespace {
// The object or one of its parents is `ancestor`.
bool IsAtOrUnder(GameObject* object, GameObject* ancestor) {
    // A null object, such as when the pointer is over nothing, skips the loop and gives false.
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->Parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}
}  // namespace

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    World* w = gameObject()->GetWorld();
    EventSystem* es = w ? w->GetSystem<EventSystem>() : nullptr;
    if (!es) return SelectionState::Normal;
    const PointerEventData& p = es->Pointer();
    GameObject* self = gameObject();
    // Being pressed outranks being selected or hovered, so a held widget that is also selected
    // reports Pressed.
    if (p.pressed && (p.pointerPress.Get() == self || p.pointerDrag.Get() == self)) return SelectionState::Pressed;
    if (es->CurrentSelectedGameObject() == self) return SelectionState::Selected;
    // The pointer may be over a child, such as a label, and still highlight this widget.
    if (IsAtOrUnder(p.pointerEnter.Get(), self)) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateTint() const {
    Color c = colors.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha too: the default disabled alpha of 0.5 with a multiplier of 2
    // gives 1.
    return Color(c.r * m, c.g * m, c.b * m, c.a * m);
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

}  // namespace engine

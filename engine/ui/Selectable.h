#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {


// The base of widgets the player operates. A widget that is not
// interactable still catches the pointer but does nothing with it.
//
// Its target graphic (the graphic on its own object when none is set) is
// drawn tinted by the widget's state.
class Selectable : public Component {
    ENGINE_COMPONENT(Selectable, Component)

public:
    enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    // The tint of each state, times the multiplier.
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;

        template <class V>
        void Visit(V& v) {
            v("normalColor", normalColor);
            v("highlightedColor", highlightedColor);
            v("pressedColor", pressedColor);
            v("selectedColor", selectedColor);
            v("disabledColor", disabledColor);
            v("colorMultiplier", colorMultiplier);
        }
    };

    static void Bind(ClassBuilder<Selectable>& b);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    // Disabled when not interactable; else pressed while the pointer that
    // went down on it is held, selected while the event system has it
    // selected, highlighted while the pointer is over it.
    SelectionState CurrentSelectionState() const;
    Color StateTint() const;
    Graphic* TargetGraphic() const;

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Selectable::SelectionState, {engine::Selectable::SelectionState::Normal, "Normal"},
                  {engine::Selectable::SelectionState::Highlighted, "Highlighted"},
                  {engine::Selectable::SelectionState::Pressed, "Pressed"},
                  {engine::Selectable::SelectionState::Selected, "Selected"},
                  {engine::Selectable::SelectionState::Disabled, "Disabled"})

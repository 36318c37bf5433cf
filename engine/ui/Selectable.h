#pragma once

#include "engine/core/Component.h"

namespace engine {

// The base of widgets the player operates. A widget that is not
// interactable still catches the pointer but does nothing with it.
class Selectable : public Component {
    ENGINE_COMPONENT(Selectable, Component)

public:
    static void Bind(ClassBuilder<Selectable>& b);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    bool interactable = true;
};

}  // namespace engine

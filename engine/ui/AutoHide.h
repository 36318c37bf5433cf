#pragma once

#include "engine/core/Component.h"

namespace engine {

// Hides its object a while after the object is shown: for messages that
// show for a moment, like toasts. Showing the object again starts the wait
// over.
class AutoHide : public Component {
    ENGINE_COMPONENT(AutoHide, Component)

public:
    static void Bind(ClassBuilder<AutoHide>& b);

    void OnEnable() override;

    float seconds = 2.5f;  // how long the object stays shown
    bool realTime = true;  // count real seconds, so a paused game still hides it

private:
    Routine HideLater();
};

}  // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

// One toast view of the pool. Its scene data hides it again (the code only
// shows it).
class Toast : public engine::Component {
    ENGINE_COMPONENT(Toast, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Toast>& b);

    // Puts the message in the label and shows the toast.
    void ShowToast(const std::string& message);

    engine::Ref<engine::Text> textComponent;
    engine::Ref<engine::GameObject> toastObject;
};

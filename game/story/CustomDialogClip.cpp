/*
 * Sets a new clip's starting template and copies it per created behaviour, so changing a copy
 * leaves the template alone.
 */
#include "game/story/CustomDialogClip.h"

CustomDialogClip::CustomDialogClip() {
    template_.dialogText = "";
    template_.textColor = engine::Color::White();
    template_.cloudColor = engine::Color::White();
}

std::unique_ptr<engine::TimelineBehaviour> CustomDialogClip::CreateBehaviour() const {
    return std::make_unique<CustomDialogBehaviour>(template_);
}

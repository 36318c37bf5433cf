#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A speech bubble that dialog tracks of cut-scenes write to: a text label
// and the cloud image behind it. Both must be set in the scene data.
class DialogDisplay : public engine::Component {
    ENGINE_COMPONENT(DialogDisplay, engine::Component)

public:
    static void Bind(engine::ClassBuilder<DialogDisplay>& b);

    engine::Ref<engine::Text> Text() const { return text; }
    engine::Ref<engine::Image> Cloud() const { return cloud; }

    bool Validate(std::string& error) const override;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> cloud;
};

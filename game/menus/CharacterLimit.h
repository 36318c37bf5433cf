#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"

#include <string>
#include <string_view>

// Keeps a text field to letters, digits and single spaces, cut to at most
// `maxCharacters` characters. Characters are code points; letters and digits
// are Unicode's (any script), so "Zoë 7" stays whole.
class CharacterLimit : public engine::Component {
    ENGINE_COMPONENT(CharacterLimit, engine::Component)

public:
    static void Bind(engine::ClassBuilder<CharacterLimit>& b);

    // The field's rule on its own: letters and decimal digits pass; a space
    // (U+0020) passes unless the last character let through was one; every
    // other character (marks, symbols, tabs, other spaces, bytes that are not
    // UTF-8) is dropped without touching that. At most `maxCharacters` code
    // points are kept (none when it is 0 or less).
    static std::string Filter(std::string_view text, int maxCharacters);

    bool Validate(std::string& error) const override;

    engine::Ref<engine::InputField> inputField;
    int maxCharacters = 10;

protected:
    // Hooked as soon as the field's screen is made, not at the first frame:
    // a screen fills its field in the same call that makes it (the home
    // screen puts the stored name in as it opens), and that text is filtered
    // too.
    void Awake() override;

private:
    void OnValueChanged(std::string text);
};

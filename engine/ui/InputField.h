#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Graphic;
class Text;

// A one-line text entry. Pressing it selects it and starts an edit; typed
// characters go through the validation hook and the character limit; the
// edit ends when the field loses the selection (or code ends it), raising
// onEndEdit with the text. onValueChanged is raised only when the text
// really changes. Text is UTF-8; limits count characters.
class InputField : public Selectable, public SelectHandler, public DeselectHandler {
    ENGINE_COMPONENT(InputField, Selectable)

public:
    static void Bind(ClassBuilder<InputField>& b);

    // Given the text so far, where the character goes and the character,
    // answers the character to insert, or 0 to drop it.
    using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    const std::string& GetText() const { return text; }
    // Cut to the character limit; onValueChanged on a real change.
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int limit);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit: raises onEndEdit with the text (only when editing).
    void DeactivateInputField();
    // Types characters at the end, one by one, while the field is being
    // edited; each accepted character raises onValueChanged.
    void AppendText(std::string_view typed);
    // Takes the last character off while the field is being edited.
    void EraseLastCharacter();
    // Text an input method is still composing while the field is being
    // edited: shown after the text but no part of it (no checks, no events)
    // until it is typed; typing, or the edit ending, drops it.
    const std::string& Composition() const { return composition_; }
    void SetComposition(const std::string& composing);

    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;

    std::string text;
    int characterLimit = 0;   // characters; 0 for no limit
    Ref<Text> textComponent;  // shows the text, when set
    Ref<Graphic> placeholder;  // shown instead while the text is empty
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    float caretWidth = 2.0f;       // canvas units
    float caretBlinkRate = 0.85f;  // blinks per second of real time while focused; 0 keeps it on
    BindableEvent<std::string> onValueChanged;
    BindableEvent<std::string> onEndEdit;
    Validator onValidateInput;

private:
    void Set(const std::string& value, bool notify);
    void ShowText();
    bool focused_ = false;
    std::string composition_;
};

}  // namespace engine

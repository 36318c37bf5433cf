/*
 * Runs the editing of a text field, from gaining focus through typing to the end event. Changes to
 * the text made by typing, erasing or code pass through Set, which applies the limit, refreshes
 * the display and then notifies. Text still being composed is kept apart and joined on only for
 * display, and it exists only during an edit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SerialTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextUtility.h"

namespace engine {

void InputField::Bind(ClassBuilder<InputField>& b) {
    b.Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("caretColor", &InputField::caretColor)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Event("onValueChanged", &InputField::onValueChanged)
        .Event("onEndEdit", &InputField::onEndEdit);
    b.Handler("SetText", &InputField::SetText)
        .Handler("ActivateInputField", &InputField::ActivateInputField)
        .Handler("DeactivateInputField", &InputField::DeactivateInputField);
}

void InputField::Set(const std::string& value, bool notify) {
    std::string next = characterLimit > 0 ? Utf8Prefix(value, static_cast<std::size_t>(characterLimit)) : value;
    // Compared after the cut: with a limit of 3 and text "abc", setting "abcd" changes nothing and
    // raises no event.
    if (next == text) return;
    text = std::move(next);
    ShowText();
    if (notify) onValueChanged.Invoke(text);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit = limit < 0 ? 0 : limit;
    // Cuts text that is now too long, and notifies only if something was cut.
    Set(text, true);
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->SetText(text + composition_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    ShowText();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that ends the edit again returns at once and
    // onEndEdit is raised once per edit.
    focused_ = false;
    if (!composition_.empty()) {
        composition_.clear();
        ShowText();
    }
    onEndEdit.Invoke(text);
}

void InputField::AppendText(std::string_view typed) {
    if (!focused_) return;
    if (!composition_.empty()) {
        composition_.clear();
        ShowText();
    }
    for (char32_t c : Utf8Decode(typed)) {
        // Checked for each character as the text grows: with a limit of 3 and text "ab", typing
        // "cd" adds "c" and drops the rest.
        if (characterLimit > 0 && Utf8Length(text) >= static_cast<std::size_t>(characterLimit)) return;
        if (onValidateInput) c = onValidateInput(text, static_cast<int>(Utf8Length(text)), c);
        if (c == 0) continue;
        SetText(text + Utf8Encode(c));
        if (!focused_) return;  // a listener may end the edit
    }
}

void InputField::EraseLastCharacter() {
    if (!focused_ || text.empty()) return;
    // Decoded first so that a character of several bytes, such as "é", goes as a whole.
    std::u32string chars = Utf8Decode(text);
    chars.pop_back();
    SetText(Utf8Encode(chars));
}

void InputField::SetComposition(const std::string& composing) {
    if (!focused_ || composing == composition_) return;
    composition_ = composing;
    ShowText();
}

void InputField::OnSelect() {
    ActivateInputField();
}
void InputField::OnDeselect() {
    DeactivateInputField();
}
void InputField::OnDisable() {
    DeactivateInputField();
}

}  // namespace engine

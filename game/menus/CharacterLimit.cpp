/*
 * Passes a text field's content through Filter whenever it changes. Awake adds the listener and
 * filters the text already there; from then on OnValueChanged filters the new text and writes the
 * result back when it differs from what the field holds.
 */
#include "game/menus/CharacterLimit.h"

#include "engine/core/Log.h"
#include "engine/ui/TextUtility.h"

#include <utf8proc.h>

void CharacterLimit::Bind(engine::ClassBuilder<CharacterLimit>& b) {
    b.Field("inputField", &CharacterLimit::inputField).Field("maxCharacters", &CharacterLimit::maxCharacters);
}

std::string CharacterLimit::Filter(std::string_view text, int maxCharacters) {
    std::string out;
    if (maxCharacters <= 0) return out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    // Starts false, so one leading space is kept. Dropped characters leave it alone, which merges
    // the spaces around them: "a - b" becomes "a b".
    bool lastWasSpace = false;
    int kept = 0;
    utf8proc_ssize_t i = 0;
    while (i < size && kept < maxCharacters) {
        const auto b = bytes[i];
        if (b < 0x80) {
            // Plain ASCII needs no table.
            const bool alnum = (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
            if (alnum || (b == ' ' && !lastWasSpace)) {
                out.push_back(static_cast<char>(b));
                lastWasSpace = b == ' ';
                ++kept;
            }
            ++i;
            continue;
        }
        utf8proc_int32_t c = 0;
        // Decodes one code point from the bytes left. n is its length in bytes, so the append
        // below copies the whole sequence while kept grows by one: "ë" takes two bytes but counts
        // once.
        const utf8proc_ssize_t n = utf8proc_iterate(bytes + i, size - i, &c);
        if (n <= 0 || c < 0) {
            ++i;  // not UTF-8: the byte is dropped
            continue;
        }
        if (engine::IsLetterOrDigit(static_cast<char32_t>(c))) {
            out.append(text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(n)));
            lastWasSpace = false;
            ++kept;
        }
        i += n;
    }
    return out;
}

bool CharacterLimit::Validate(std::string& error) const {
    if (!inputField) {
        error = "\"inputField\" is not set: the filter has no field to keep";
        return false;
    }
    if (maxCharacters < 1) {
        error = "\"maxCharacters\" is " + std::to_string(maxCharacters) + ": it must be at least 1";
        return false;
    }
    return true;
}

void CharacterLimit::Awake() {
    engine::InputField* field = inputField.Get();
    if (!field) {
        engine::Log::Error("CharacterLimit: no input field; nothing is filtered", this);
        return;
    }
    field->onValueChanged.AddListener(this, &CharacterLimit::OnValueChanged);
    // Run once by hand for the text the field already holds, which might otherwise stay unfiltered
    // until the next change.
    OnValueChanged(field->GetText());
}

void CharacterLimit::OnValueChanged(std::string text) {
    engine::InputField* field = inputField.Get();
    if (!field) return;
    std::string kept = Filter(text, maxCharacters);
    // Writing back raises the change again with the kept text, which the
    // filter leaves as it is, so the echo ends there.
    if (kept != field->GetText()) field->SetText(kept);
}

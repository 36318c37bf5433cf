/*
 * Converts between UTF-8 bytes and code points, one sequence at a time. Utf8Next picks the
 * sequence length from the lead byte, then checks and folds in the continuation bytes;
 * IsWellFormedUtf8 repeats it from the front of the text until one fails or nothing is left.
 * AppendUtf8 goes the other way, and nothing is kept between calls.
 */
#include "engine/core/Utf8.h"

namespace engine {

Utf8Sequence Utf8Next(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t need = 0;
    char32_t cp = 0;
    // The second byte's range is narrower for the leads that could start an
    // overlong form, a surrogate or a code point past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return {};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= text.size()) return {kReplacementCharacter, i, false};
        const unsigned char c = byte(i);
        // Here i counts the bytes already accepted, so the offending byte is left out: E2 82 41
        // gives length 2, and a caller stepping by that starts again at 41.
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return {kReplacementCharacter, i, false};
        // Each continuation byte adds six low bits: E2 82 AC takes cp from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, need + 1, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsWellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Sequence s = Utf8Next(text);
        if (!s.valid) return false;
        // The length is at least one, so the loop ends; empty text counts as well-formed.
        text.remove_prefix(s.length);
    }
    return true;
}

}  // namespace engine

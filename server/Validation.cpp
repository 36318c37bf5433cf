/*
 * Checks ids, tokens, names and JSON nesting by scanning the text once, without keeping any state.
 * Names and code point counts share one strict UTF-8 decoder, which moves the position forward on
 * success; a failure ends the scan.
 */
#include "server/Validation.h"

namespace server {

bool Validation::IsValidId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    for (char c : id) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool Validation::IsPlausibleToken(std::string_view token) {
    if (token.empty() || token.size() > 128) return false;
    for (char c : token) {
        // Where char is signed, bytes past ASCII are negative and fail the first comparison; where
        // it is unsigned, they fail the second.
        if (c < '!' || c > '~') return false;
    }
    return true;
}

namespace {

// Decodes one code point at `i`; gives -1 for anything that is not the shortest
// well-formed UTF-8 sequence of a scalar value.
long DecodeAt(std::string_view text, std::size_t& i) {
    // Read as unsigned, so that bytes from 0x80 up compare and shift as positive numbers.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int length = 0;
    long cp = 0;
    long min = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // is refused without reading past it.
    if (i + length > text.size()) return -1;
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. ED A0 80 gives 0xD800, a
    // surrogate.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += length;
    return cp;
}

bool IsControlOrOverride(long cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    // Direction embeddings, overrides and isolates reorder what other players see.
    if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) return true;
    // Line and paragraph separators break one-line rows.
    return cp == 0x2028 || cp == 0x2029;
}

}  // namespace

std::optional<int> Validation::CountCodePoints(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (DecodeAt(text, i) < 0) return std::nullopt;
        ++count;
    }
    return count;
}

std::optional<std::string> Validation::CheckName(std::string_view name) {
    int count = 0;
    for (std::size_t i = 0; i < name.size();) {
        long cp = DecodeAt(name, i);
        if (cp < 0) return "the name is not valid UTF-8";
        if (IsControlOrOverride(cp)) return "the name holds a control character";
        if (cp == '#') return "the name may not hold '#'";
        ++count;
    }
    if (count == 0) return "the name is empty";
    // The 32 in the text must follow kMaxNameCodePoints.
    if (count > kMaxNameCodePoints) return "the name is longer than 32 characters";
    return std::nullopt;
}

int Validation::JsonDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Both kinds of bracket share one count: {"a":[1,{"b":"]"}]} gives 3, and a bare
            // number gives 0.
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace server

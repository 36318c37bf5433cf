#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The one reading of UTF-8 for the engine: well-formed means the shortest
// form of a code point up to U+10FFFF that is not a surrogate.
constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Sequence {
    char32_t codePoint = kReplacementCharacter;  // U+FFFD when ill-formed
    std::size_t length = 1;                      // bytes taken, at least one
    bool valid = false;
};

// Decodes the sequence at the front of `text`, which must not be empty. An
// ill-formed one (a stray continuation byte, a byte that starts nothing, an
// overlong form, a surrogate, a code point past U+10FFFF, a sequence cut
// short) has as its length the maximal subpart Unicode recommends replacing
// as one, so a bad byte never swallows the good text after it. Callers that
// replace byte by byte step over one byte instead.
Utf8Sequence Utf8Next(std::string_view text);

// Appends the code point as UTF-8; anything past U+10FFFF, and a surrogate,
// goes out as U+FFFD so the text stays well-formed.
void AppendUtf8(std::string& out, char32_t codePoint);

bool IsWellFormedUtf8(std::string_view text);

}  // namespace engine

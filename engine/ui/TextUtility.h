#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 text as code points, for widgets that count characters.
std::u32string Utf8Decode(std::string_view text);
std::string Utf8Encode(std::u32string_view text);
std::string Utf8Encode(char32_t c);
std::size_t Utf8Length(std::string_view text);
// The first `count` characters.
std::string Utf8Prefix(std::string_view text, std::size_t count);

// Empty, or nothing but white space (any of the Unicode space characters,
// line and paragraph separators, and the control spaces tab to carriage
// return, U+0085).
bool IsBlank(std::string_view text);
bool IsWhiteSpace(char32_t c);

}  // namespace engine

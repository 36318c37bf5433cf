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

// Upper case independent of the device's language: each code point maps on
// its own by Unicode's simple case mapping ("é" to "É"; "ß", which has no
// single upper-case letter, stays). Bytes that are not valid UTF-8 are kept
// as they are.
std::string ToUpperInvariant(std::string_view text);
char32_t ToUpperInvariant(char32_t c);
// Unicode classes by code point: letters are the categories Lu, Ll, Lt, Lm
// and Lo; digits are decimal digits (Nd), of any script.
bool IsLetter(char32_t c);
bool IsDigit(char32_t c);
bool IsLetterOrDigit(char32_t c);

// A number as a whole number of at least `minDigits` digits with leading
// zeros (7 as "07", 120 as "120", -3 as "-03"), rounded half away from zero
// (5.5 as "06"). A value that rounds to 0 never shows a minus ("-0.4" is
// "00"); a value that is not a number reads as 0, and the infinities as the
// largest whole numbers.
std::string FormatWholeNumber(double value, int minDigits = 2);

}  // namespace engine

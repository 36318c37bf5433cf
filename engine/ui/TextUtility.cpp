/*
 * Converts between UTF-8 and code points, classifies and upper-cases characters, and prints whole
 * numbers. Counting, cutting and the blank test decode the full text first, while upper-casing a
 * string walks its bytes so that broken ones survive. Case and category questions go to utf8proc,
 * behind a range check that keeps values above 0x10FFFF out of its signed type.
 */
#include "engine/ui/TextUtility.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <utf8proc.h>

namespace engine {

std::u32string Utf8Decode(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so this reservation is never outgrown.
    out.reserve(s.size());
    while (!s.empty()) {
        const Utf8Sequence seq = Utf8Next(s);
        out.push_back(seq.codePoint);
        s.remove_prefix(seq.valid ? seq.length : 1);  // a broken sequence reads as one replacement a byte
    }
    return out;
}

std::string Utf8Encode(char32_t c) {
    std::string out;
    AppendUtf8(out, c);
    return out;
}

std::string Utf8Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    return Utf8Decode(text).size();
}

std::string Utf8Prefix(std::string_view text, std::size_t count) {
    std::u32string cps = Utf8Decode(text);
    // Text that is short enough comes back byte for byte; a cut text is encoded anew, so broken
    // bytes in it turn into replacement characters. "héllo" cut to 2 gives "hé", three bytes.
    if (cps.size() <= count) return std::string(text);
    return Utf8Encode(std::u32string_view(cps).substr(0, count));
}

bool IsWhiteSpace(char32_t c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    switch (c) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            // U+2000 to U+200A are spaces of various widths; the zero-width U+200B falls outside
            // and is not white space.
            return c >= 0x2000 && c <= 0x200A;
    }
}

bool IsBlank(std::string_view text) {
    for (char32_t c : Utf8Decode(text))
        if (!IsWhiteSpace(c)) return false;
    return true;
}

namespace {
utf8proc_int32_t SimpleUpper(utf8proc_int32_t c) {
    // The library maps the sharp s to the capital sharp s, which Unicode's
    // simple mapping does not: the sharp s has no upper case of its own.
    if (c == 0xDF) return c;
    return utf8proc_toupper(c);
}
}  // namespace

char32_t ToUpperInvariant(char32_t c) {
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(SimpleUpper(static_cast<utf8proc_int32_t>(c)));
}

std::string ToUpperInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Sequence seq = Utf8Next(text);
        if (seq.valid)
            AppendUtf8(out, static_cast<char32_t>(SimpleUpper(static_cast<utf8proc_int32_t>(seq.codePoint))));
        else
            out.push_back(text[0]);  // not UTF-8: keep the byte
        text.remove_prefix(seq.valid ? seq.length : 1);
    }
    return out;
}

bool IsLetter(char32_t c) {
    if (c > 0x10FFFF) return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
            return true;
        default:
            return false;
    }
}

bool IsDigit(char32_t c) {
    return c <= 0x10FFFF && utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ND;
}

bool IsLetterOrDigit(char32_t c) {
    return IsLetter(c) || IsDigit(c);
}

std::string FormatWholeNumber(double value, int minDigits) {
    // Timers write this every frame, so it stays off the formatted-output
    // machinery and builds the text in one buffer.
    if (std::isnan(value)) value = 0.0;
    const double rounded = std::round(value);  // half away from zero
    std::uint64_t magnitude = 0;
    // The literal becomes 2^64 as a double, and converting that or more to 64 bits would be
    // undefined, so huge values and the infinities stop at the largest integer.
    if (std::fabs(rounded) >= 18446744073709551615.0) magnitude = std::numeric_limits<std::uint64_t>::max();
    else magnitude = static_cast<std::uint64_t>(std::fabs(rounded));
    char digits[24];
    const int length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    // The clamp caps padding at 64 digits, and the sign is not counted: -3 with minDigits 2 has
    // length 1 and pad 1, giving "-03". A longer number makes pad negative, which adds nothing.
    const int pad = std::clamp(minDigits, 0, 64) - length;
    std::string text;
    text.reserve(std::size_t(length + std::max(pad, 0) + 1));
    if (rounded < 0.0 && magnitude != 0) text.push_back('-');  // never "-00"
    if (pad > 0) text.append(std::size_t(pad), '0');
    text.append(digits, std::size_t(length));
    return text;
}

}  // namespace engine

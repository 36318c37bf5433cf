#include "engine/ui/TextUtility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <utf8proc.h>

namespace engine {

std::u32string Utf8Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) {
            out.push_back(U'\uFFFD');  // a broken sequence reads as the replacement character
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string Utf8Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string Utf8Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) out += Utf8Encode(c);
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    return Utf8Decode(text).size();
}

std::string Utf8Prefix(std::string_view text, std::size_t count) {
    std::u32string cps = Utf8Decode(text);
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
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    utf8proc_ssize_t i = 0;
    while (i < size) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes + i, size - i, &c);
        if (n <= 0 || c < 0) {
            out.push_back(text[std::size_t(i)]);  // not UTF-8: keep the byte
            ++i;
            continue;
        }
        utf8proc_uint8_t buf[4];
        const utf8proc_ssize_t m = utf8proc_encode_char(SimpleUpper(c), buf);
        out.append(reinterpret_cast<const char*>(buf), std::size_t(m));
        i += n;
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
    if (std::fabs(rounded) >= 18446744073709551615.0) magnitude = std::numeric_limits<std::uint64_t>::max();
    else magnitude = static_cast<std::uint64_t>(std::fabs(rounded));
    char digits[24];
    const int length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    const int pad = std::clamp(minDigits, 0, 64) - length;
    std::string text;
    text.reserve(std::size_t(length + std::max(pad, 0) + 1));
    if (rounded < 0.0 && magnitude != 0) text.push_back('-');  // never "-00"
    if (pad > 0) text.append(std::size_t(pad), '0');
    text.append(digits, std::size_t(length));
    return text;
}

}  // namespace engine

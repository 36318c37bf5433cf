/*
 * Turns a double into text by taking the shortest round-trip digits from std::to_chars and laying
 * them out again. The scientific form is split into a digit run and an exponent, whose size picks
 * plain or exponent layout. FormatGeneral builds its string from the returned length, since no
 * terminator is written.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

std::size_t FormatGeneralTo(char* out, double value) {
    auto put = [&](const char* text) {
        const std::size_t n = std::strlen(text);
        std::memcpy(out, text, n);
        return n;
    };
    if (std::isnan(value)) return put("NaN");
    if (std::isinf(value)) return put(value < 0 ? "-Infinity" : "Infinity");
    char* at = out;
    if (std::signbit(value)) {
        *at++ = '-';
        value = -value;
    }
    if (value == 0.0) {
        *at++ = '0';
        return static_cast<std::size_t>(at - out);
    }
    // Shortest round-trip digits in scientific form: d[.ddd]e±XX.
    char sci[32];
    const auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const char* end = result.ptr;
    char digits[20];
    int count = 0;
    const char* p = sci;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    // std::from_chars rejects a leading plus, so it is stepped over; a minus is parsed.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // Where the point goes, counted from the first digit.
    const int scale = exponent + 1;
    // 1E+15 has scale 16 against a limit of 15, so it takes the exponent form; a 17-digit integer
    // raises the limit to 17 and stays plain.
    const int maxDigits = count > 15 ? count : 15;
    if (scale > maxDigits || scale < -3) {
        *at++ = digits[0];
        if (count > 1) {
            *at++ = '.';
            for (int i = 1; i < count; ++i) *at++ = digits[i];
        }
        *at++ = 'E';
        *at++ = exponent < 0 ? '-' : '+';
        int e = exponent < 0 ? -exponent : exponent;
        char ed[4];
        int n = 0;
        do {
            ed[n++] = static_cast<char>('0' + e % 10);
            e /= 10;
        } while (e > 0);
        if (n < 2) ed[n++] = '0';
        while (n > 0) *at++ = ed[--n];
        return static_cast<std::size_t>(at - out);
    }
    int i = 0;
    if (scale > 0) {
        // Pads with zeros once the digits run out: 1200 has digits 12 and scale 4.
        for (int k = 0; k < scale; ++k) *at++ = i < count ? digits[i++] : '0';
    } else {
        *at++ = '0';
    }
    if (i < count) {
        *at++ = '.';
        // 0.00015 has scale -3, so three zeros go before the 15.
        for (int k = scale; k < 0; ++k) *at++ = '0';
        while (i < count) *at++ = digits[i++];
    }
    return static_cast<std::size_t>(at - out);
}

std::string FormatGeneral(double value) {
    char buffer[kGeneralTextMax];
    return std::string(buffer, FormatGeneralTo(buffer, value));
}

}  // namespace engine

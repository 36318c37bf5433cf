#pragma once

#include <charconv>
#include <cmath>
#include <string>

// Counters and timers show whole numbers with at least two digits ("07",
// "120"). Halves round away from zero, and anything that rounds to zero
// shows "00", never "-00". Timers write this every frame, so it stays off
// the formatted-output machinery.
inline std::string TwoDigits(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 9e18) return "00";  // beyond what a label can mean
    long long whole = std::llround(value);
    char buffer[24];
    char* p = buffer;
    if (whole < 0) *p++ = '-';
    unsigned long long magnitude = whole < 0 ? 0ull - static_cast<unsigned long long>(whole) : whole;
    if (magnitude < 10) *p++ = '0';
    p = std::to_chars(p, buffer + sizeof buffer, magnitude).ptr;
    return std::string(buffer, p);
}

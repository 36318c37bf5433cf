#pragma once

#include <cmath>
#include <cstdio>
#include <string>

// Counters and timers show whole numbers with at least two digits ("07",
// "120"). Halves round away from zero, and anything that rounds to zero
// shows "00", never "-00".
inline std::string TwoDigits(double value) {
    if (!std::isfinite(value)) return "00";
    long long whole = std::llround(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, whole < 0 ? "-%02lld" : "%02lld", whole < 0 ? -whole : whole);
    return buffer;
}

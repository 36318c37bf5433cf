/*
 * Converts TimeSpan ticks to and from text, and from seconds. Formatting and parsing both work on
 * an unsigned magnitude with the sign kept apart, because the most negative tick count has no
 * positive counterpart in 64 signed bits. Parsing moves one index through the text and gives up at
 * the first mismatch, so a caller gets a whole span or none.
 */
#include "engine/core/TimeSpan.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Two decimal digits, zero-padded.
char* Put2(char* out, unsigned value) {
    // Holds for values below 100 only; a larger one would give a first character that is not a
    // digit. Callers pass hours, minutes or seconds already reduced by a remainder.
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

// Exactly `count` digits from `text` at `at`; false when one is missing.
bool Digits(std::string_view text, std::size_t& at, std::size_t count, std::uint64_t& value) {
    // The subtraction is unsigned, so `at` must not lie past the end of the text. On failure `at`
    // stays put, but `value` may hold a partial number.
    if (text.size() - at < count) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    at += count;
    return true;
}

// How many digits start at `at`.
constexpr std::uint64_t kMaxDays =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerDay);

std::size_t DigitRun(std::string_view text, std::size_t at) {
    std::size_t n = 0;
    while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') ++n;
    return n;
}

}  // namespace

std::optional<TimeSpan> TimeSpan::FromSeconds(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    // Rounding happens in milliseconds, so finer parts are lost: 1.5 s becomes 1500 ms, then
    // 15,000,000 ticks.
    const double millis = std::round(seconds * 1000.0);
    // Whole milliseconds that still fit the ticks.
    constexpr double kMaxMillis = static_cast<double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond);
    // Written as a negated <= so that an infinity from the multiplication above, possible for a
    // huge finite input, is refused too. The check must come before the cast, which is undefined
    // for values out of range.
    if (!(std::fabs(millis) <= kMaxMillis)) return std::nullopt;
    return TimeSpan(static_cast<std::int64_t>(millis) * TicksPerMillisecond);
}

std::size_t TimeSpan::FormatTo(char* out) const {
    char* at = out;
    // The magnitude unsigned, so the most negative span has one too.
    std::uint64_t magnitude = static_cast<std::uint64_t>(ticks_);
    if (ticks_ < 0) {
        *at++ = '-';
        // Two's complement negation in unsigned arithmetic; for the minimum it yields 2^63, where
        // negating the signed value would overflow.
        magnitude = ~magnitude + 1;
    }
    const std::uint64_t days = magnitude / TicksPerDay;
    std::uint64_t rest = magnitude % TicksPerDay;
    if (days > 0) {
        char buffer[20];
        int n = 0;
        // Digits come out lowest first, so they are collected here and then copied out in reverse:
        // 120 is stored as 0, 2, 1.
        for (std::uint64_t d = days; d > 0; d /= 10) buffer[n++] = static_cast<char>('0' + d % 10);
        while (n > 0) *at++ = buffer[--n];
        *at++ = '.';
    }
    at = Put2(at, static_cast<unsigned>(rest / TicksPerHour));
    rest %= TicksPerHour;
    *at++ = ':';
    at = Put2(at, static_cast<unsigned>(rest / TicksPerMinute));
    rest %= TicksPerMinute;
    *at++ = ':';
    at = Put2(at, static_cast<unsigned>(rest / TicksPerSecond));
    rest %= TicksPerSecond;
    if (rest > 0) {
        *at++ = '.';
        // Starts at the 100 ms digit and emits exactly seven digits, keeping zeros: a rest of
        // 5,000,000 ticks becomes "5000000".
        for (std::uint64_t scale = TicksPerSecond / 10; scale > 0; scale /= 10) {
            *at++ = static_cast<char>('0' + rest / scale);
            rest %= scale;
        }
    }
    return static_cast<std::size_t>(at - out);
}

std::string TimeSpan::ToString() const {
    char buffer[kMaxTextLength];
    return std::string(buffer, FormatTo(buffer));
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) at = 1;
    std::uint64_t days = 0;
    const std::size_t lead = DigitRun(text, at);
    if (lead == 0) return std::nullopt;
    // The first run of digits is a day count only when a point follows it; otherwise `at` has not
    // moved and the same digits are read as hours. "1.02:03:04" has one day, "00:00:12" has none.
    if (at + lead < text.size() && text[at + lead] == '.') {
        // Eight digits hold every day count the ticks can.
        if (lead > 8 || !Digits(text, at, lead, days) || days > kMaxDays) return std::nullopt;
        ++at;
    }
    std::uint64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (!Digits(text, at, 2, hours) || hours > 23) return std::nullopt;
    if (at >= text.size() || text[at++] != ':') return std::nullopt;
    if (!Digits(text, at, 2, minutes) || minutes > 59) return std::nullopt;
    if (at >= text.size() || text[at++] != ':') return std::nullopt;
    if (!Digits(text, at, 2, seconds) || seconds > 59) return std::nullopt;
    if (at < text.size()) {
        if (text[at++] != '.') return std::nullopt;
        const std::size_t n = DigitRun(text, at);
        // One to seven digits must reach exactly to the end, which also rejects trailing
        // characters.
        if (n == 0 || n > 7 || at + n != text.size() || !Digits(text, at, n, fraction)) return std::nullopt;
        // Scales the digits to ticks: ".5" reads as 5 and grows to 5,000,000, half a second.
        for (std::size_t i = n; i < 7; ++i) fraction *= 10;
    }
    // Cannot wrap: days are capped at kMaxDays, so the sum exceeds the signed maximum by less than
    // a day, far within 64 unsigned bits.
    const std::uint64_t magnitude = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                                    seconds * TicksPerSecond + fraction;
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The negative side reaches one tick further, so the text of the minimum span parses back.
    if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
    return TimeSpan(negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude));
}

}  // namespace engine

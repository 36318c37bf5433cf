#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A length of time in ticks of 100 ns. Its text is the constant form the
// score metadata carries: an optional sign, days and a point only for a day
// or more, two-digit hours, minutes and seconds, and a point with seven
// fraction digits only when there is a fraction ("1.02:03:04.5000000",
// "00:00:12").
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // The longest text, the most negative span: "-10675199.02:48:05.4775808".
    static constexpr std::size_t kMaxTextLength = 26;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

    // Seconds rounded to the nearest millisecond (halves away from zero);
    // none for a number that is not finite or beyond the tick range.
    static std::optional<TimeSpan> FromSeconds(double seconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // The components, each with the span's sign: hours 0 to 23 (or -23 to 0).
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    double TotalSeconds() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerSecond); }

    // Writes the text into `out` (room for kMaxTextLength characters, no
    // terminator) and returns its length.
    std::size_t FormatTo(char* out) const;
    std::string ToString() const;

    // Reads the constant form and nothing else: [-][d.]hh:mm:ss[.f to fffffff]
    // with hours below 24, minutes and seconds below 60, within the tick
    // range. No blanks, no other layouts.
    static std::optional<TimeSpan> Parse(std::string_view text);

    friend constexpr bool operator==(TimeSpan a, TimeSpan b) { return a.ticks_ == b.ticks_; }

private:
    std::int64_t ticks_ = 0;
};

}  // namespace engine

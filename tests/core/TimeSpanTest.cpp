/*
 * Checks how TimeSpan converts between ticks, seconds and text, using tables of cases. A span is a
 * signed 64-bit count of ticks, ten million to the second, so the seven fraction digits of the
 * text hold it exactly. Whatever ToString writes must parse back to the same ticks, while the
 * parser turns down near misses of that form.
 */
#include "engine/core/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// The range is lopsided: the size of kMin is one tick more than kMax, hence the endings 808 and
// 807 in the texts below. Negating kMin would overflow, so it needs its own case in both
// directions.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(TimeSpan, TheConstantTextShowsDaysAndFractionOnlyWhenThere) {
    struct Case {
        std::int64_t ticks;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {12 * TimeSpan::TicksPerSecond, "00:00:12"},
        {755 * TimeSpan::TicksPerSecond / 10, "00:01:15.5000000"},
        {1, "00:00:00.0000001"},
        {TimeSpan::TicksPerDay - 1, "23:59:59.9999999"},
        {TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute + 4 * TimeSpan::TicksPerSecond,
         "1.02:03:04"},
        {-(TimeSpan::TicksPerSecond + TimeSpan::TicksPerMillisecond), "-00:00:01.0010000"},
        {kMax, "10675199.02:48:05.4775807"},
        {kMin, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = TimeSpan(c.ticks).ToString();
        EXPECT_EQ(text, c.text);
        // The longest text here is that of kMin, with a sign, eight day digits and a full
        // fraction: 26 characters.
        EXPECT_LE(text.size(), TimeSpan::kMaxTextLength);
        // Whatever is written reads back to the same span.
        ASSERT_TRUE(TimeSpan::Parse(text).has_value());
        EXPECT_EQ(TimeSpan::Parse(text)->Ticks(), c.ticks);
    }
}

TEST(TimeSpan, SecondsRoundToTheNearestMillisecondAndOnlyFiniteOnesInRangeConvert) {
    // Rounding is to whole milliseconds, not ticks: 1.0004 s is 1000.4 ms and becomes 1000, while
    // 1.0006 s becomes 1001.
    struct Case {
        double seconds;
        std::int64_t ticks;
    } cases[] = {
        {75.5, 755 * TimeSpan::TicksPerSecond / 10},
        {12.0, 12 * TimeSpan::TicksPerSecond},
        {1.0004, 1000 * TimeSpan::TicksPerMillisecond},
        {1.0006, 1001 * TimeSpan::TicksPerMillisecond},
        {0.0005, TimeSpan::TicksPerMillisecond},  // a half goes away from zero
        {-0.0005, -TimeSpan::TicksPerMillisecond},
        {-2.25, -2250 * TimeSpan::TicksPerMillisecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto span = TimeSpan::FromSeconds(c.seconds);
        ASSERT_TRUE(span.has_value());
        EXPECT_EQ(span->Ticks(), c.ticks);
    }
    // 1e16 seconds would be 1e23 ticks, far beyond the 64-bit limit of about 9.2e18, so the
    // conversion must give no value instead of overflowing.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       1e16, -1e16})
        EXPECT_FALSE(TimeSpan::FromSeconds(bad).has_value()) << bad;

    TimeSpan t = *TimeSpan::FromSeconds(75.5);
    EXPECT_EQ(t.Hours(), 0);
    EXPECT_EQ(t.Minutes(), 1);
    EXPECT_EQ(t.Seconds(), 15);
    EXPECT_EQ(t.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(t.TotalSeconds(), 75.5);
    // This is 93661 seconds, or 1 day, 2 hours, 1 minute and 1 second, so Hours gives 2 and not
    // 26.
    TimeSpan long_ = *TimeSpan::FromSeconds(26 * 3600.0 + 61);
    EXPECT_EQ(long_.Days(), 1);
    EXPECT_EQ(long_.Hours(), 2) << "hours within the day";
}

TEST(TimeSpan, TheParseTakesTheConstantFormOnly) {
    // The fraction may have fewer than seven digits and is read as a decimal: .5 is five million
    // ticks, not five.
    struct Case {
        const char* text;
        std::int64_t ticks;
    } good[] = {
        {"00:01:15", 75 * TimeSpan::TicksPerSecond},
        {"00:01:15.5", 755 * TimeSpan::TicksPerSecond / 10},
        {"00:01:15.5000000", 755 * TimeSpan::TicksPerSecond / 10},
        {"00:00:00.0000001", 1},
        {"3.00:00:00", 3 * TimeSpan::TicksPerDay},
        {"-00:00:01", -TimeSpan::TicksPerSecond},
        {"-10675199.02:48:05.4775808", kMin},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        auto span = TimeSpan::Parse(c.text);
        ASSERT_TRUE(span.has_value());
        EXPECT_EQ(span->Ticks(), c.ticks);
    }
    // Fields need exactly two digits and must stay in range, and signs, spaces and trailing
    // characters are refused. The text ending in 4775808 is valid with a minus, but without one it
    // is a single tick above the maximum.
    for (const char* bad : {"", "-", "12", "1:15", "0:01:15", "00:1:15", "00:01:5", "000:01:15", "24:00:00",
                            "00:60:00", "00:00:60", "00:01:15.", "00:01:15.12345678", "00:01:15,5", " 00:01:15",
                            "00:01:15 ", "+00:01:15", "1.", ".00:01:15", "00:01:15x", "00-01-15", "--00:00:01",
                            "10675199.02:48:05.4775808", "10675200.00:00:00", "999999999.00:00:00", "1e3",
                            "00:01:15\n", "X", "not a time"})
        EXPECT_FALSE(TimeSpan::Parse(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace engine

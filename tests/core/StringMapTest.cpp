/*
 * Pins down the string map's contract: first-set order, case-sensitive lookup, a JSON round trip,
 * and a reader that refuses anything but an object whose values are strings.
 */
#include "engine/core/StringMap.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StringMap, KeepsTheOrderKeysWereFirstSetAndWritesItAsJson) {
    StringMap m;
    m.Set("Time", "00:01:15.5000000");
    m.Set("Distance", "X");
    m.Set("Time", "00:00:12");  // keeps its place
    ASSERT_EQ(m.Size(), 2u);
    EXPECT_EQ(m.begin()->first, "Time");
    EXPECT_EQ(*m.Find("Time"), "00:00:12");
    EXPECT_EQ(m.Find("time"), nullptr);
    EXPECT_EQ(m.ToJson(), R"({"Time":"00:00:12","Distance":"X"})");
    EXPECT_EQ(StringMap::FromJson(m.ToJson()), m);
    EXPECT_TRUE(m.Erase("Time"));
    EXPECT_FALSE(m.Erase("Time"));
    EXPECT_EQ(m.ToJson(), R"({"Distance":"X"})");
    EXPECT_EQ(StringMap().ToJson(), "{}");
    // Sorting goes by key, so a comes first although b was set before it.
    EXPECT_EQ((StringMap{{"b", "1"}, {"a", "2"}}).ToSorted().begin()->first, "a");
}

TEST(StringMap, ReadsOnlyAnObjectOfStrings) {
    auto read = StringMap::FromJson(R"({"z": "1", "a": "2", "z": "3"})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->ToJson(), R"({"z":"3","a":"2"})") << "a repeat keeps its first place and its last value";
    // Covers empty text, other JSON types, values that are not strings, a missing closing brace
    // and text after the object. Each must yield no map and a non-empty error.
    for (const char* bad : {"", "not json", "[]", "\"text\"", "{\"a\": 1}", "{\"a\": null}", "{\"a\": {\"b\": \"c\"}}",
                            "{\"a\": \"b\"", "{\"a\": \"b\"} x"}) {
        std::string error;
        EXPECT_FALSE(StringMap::FromJson(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace engine

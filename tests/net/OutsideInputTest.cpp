#include "engine/net/OutsideInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(OutsideInputTest, JsonIsReadWithinItsBounds) {
    JsonLimits small;
    small.maxBytes = 64;
    small.maxDepth = 4;
    struct Case {
        const char* name;
        std::string text;
        JsonLimits limits;
        bool ok;
        const char* error;  // part of the error when refused
    } cases[] = {
        {"object", R"({"a": [1, 2, {"b": "c"}]})", {}, true, ""},
        {"at the depth limit", Nested(4), small, true, ""},
        {"too deep", Nested(5), small, false, "deeper than 4"},
        {"brackets inside strings do not count", R"(["[[[[[[[[", "{{{{{{"])", small, true, ""},
        {"far too deep for the default", Nested(100000), {}, false, "deeper than 32"},
        {"at the size limit", "\"" + std::string(62, 'a') + "\"", small, true, ""},
        {"too big", "\"" + std::string(63, 'a') + "\"", small, false, "over the limit of 64"},
        {"number out of range", "[1e999]", {}, false, "bad JSON"},
        {"syntax error", R"({"a": )", {}, false, "bad JSON"},
        {"not JSON at all", "<html>", {}, false, "bad JSON"},
        {"ill-formed UTF-8", "\"\xff\"", {}, false, "bad JSON"},
        {"lone surrogate escape", R"("\ud800")", {}, false, "bad JSON"},
        {"empty", "", {}, false, "bad JSON"},
    };
    for (const auto& c : cases) {
        Json out = "untouched";
        std::string error;
        EXPECT_EQ(OutsideInput::ParseJson(c.text, out, error, c.limits), c.ok) << c.name << ": " << error;
        if (c.ok) {
            EXPECT_TRUE(error.empty()) << c.name;
        } else {
            EXPECT_EQ(out, "untouched") << c.name;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(OutsideInputTest, NamesAreCleanedToShowableText) {
    struct Case {
        const char* name;
        std::string raw;
        std::size_t max;
        std::string clean;
    } cases[] = {
        {"plain", "Player 7", 32, "Player 7"},
        {"accents and scripts stay", "J\xc3\xb6rg \xe5\xa4\xaa\xe9\x83\x8e \xf0\x9f\x94\xa6", 32,
         "J\xc3\xb6rg \xe5\xa4\xaa\xe9\x83\x8e \xf0\x9f\x94\xa6"},
        {"control characters dropped",
         std::string("a\x00"
                     "b\tc\nd\x1b"
                     "e\x7f",
                     10),
         32, "abcde"},
        {"C1 control dropped",
         "a\xc2\x85"
         "b",
         32, "ab"},
        {"right-to-left override dropped", "abc\xe2\x80\xaegpj.exe", 32, "abcgpj.exe"},
        {"every embedding and override dropped",
         "\xe2\x80\xaa"
         "a\xe2\x80\xab"
         "b\xe2\x80\xac"
         "c\xe2\x80\xad",
         32, "abc"},
        {"isolates dropped",
         "\xe2\x81\xa6"
         "a\xe2\x81\xa7"
         "b\xe2\x81\xa8"
         "c\xe2\x81\xa9",
         32, "abc"},
        {"line and paragraph separators dropped",
         "a\xe2\x80\xa8"
         "b\xe2\x80\xa9"
         "c",
         32, "abc"},
        {"neighbours of the dropped ranges stay", "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", 32,
         "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        {"stray continuation byte replaced",
         "a\x80"
         "b",
         32,
         "a\xef\xbf\xbd"
         "b"},
        {"invalid lead byte replaced",
         "a\xff"
         "b",
         32,
         "a\xef\xbf\xbd"
         "b"},
        {"overlong encoding replaced", "\xc0\xaf", 32, "\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong three-byte replaced", "\xe0\x80\xaf", 32, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate replaced", "\xed\xa0\x80", 32, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"past U+10FFFF replaced", "\xf4\x90\x80\x80", 32, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"truncated sequence replaced once, next letter kept",
         "\xe5\xa4"
         "a",
         32,
         "\xef\xbf\xbd"
         "a"},
        {"truncated at the end", "ab\xf0\x9f\x94", 32, "ab\xef\xbf\xbd"},
        {"capped in code points, not bytes", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f", 3, "\xc3\xa4\xc3\xb6\xc3\xbc"},
        {"dropped characters do not count",
         "\xe2\x80\xae\xe2\x80\xae"
         "abcd",
         2, "ab"},
        {"empty", "", 32, ""},
        {"nothing left", "\x01\x02\xe2\x80\xae", 32, ""},
    };
    for (const auto& c : cases) {
        std::string clean = OutsideInput::SanitizeName(c.raw, c.max);
        EXPECT_EQ(clean, c.clean) << c.name;
        EXPECT_TRUE(OutsideInput::IsValidUtf8(clean)) << c.name;
    }
    EXPECT_FALSE(OutsideInput::IsValidUtf8("a\xc0\xaf"));
    EXPECT_TRUE(OutsideInput::IsValidUtf8("\xf4\x8f\xbf\xbf"));
}

TEST(OutsideInputTest, NumbersMustBeFiniteAndInRange) {
    EXPECT_EQ(OutsideInput::FiniteNumber(Json(2.5)), 2.5);
    EXPECT_EQ(OutsideInput::FiniteNumber(Json(-7)), -7.0);
    EXPECT_EQ(OutsideInput::FiniteNumber(Json(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(OutsideInput::FiniteNumber(Json(std::nan(""))), std::nullopt);
    EXPECT_EQ(OutsideInput::FiniteNumber(Json("3")), std::nullopt);
    EXPECT_EQ(OutsideInput::FiniteNumber(Json(true)), std::nullopt);
    EXPECT_EQ(OutsideInput::FiniteNumber(Json(nullptr)), std::nullopt);

    struct Case {
        Json value;
        std::optional<std::int64_t> whole;
    } cases[] = {
        {Json(5), 5},
        {Json(-5), -5},
        {Json(5.0), 5},
        {Json(5.5), std::nullopt},
        {Json(101), std::nullopt},
        {Json(-101), std::nullopt},
        {Json(1e300), std::nullopt},
        {Json(std::numeric_limits<std::uint64_t>::max()), std::nullopt},
        {Json("5"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(OutsideInput::WholeNumber(c.value, -100, 100), c.whole) << c.value.dump();
}

TEST(OutsideInputTest, EntriesAreCapped) {
    Json list = Json::array({1, 2, 3, 4, 5});
    bool truncated = false;
    EXPECT_EQ(OutsideInput::Entries(list, 3, &truncated).size(), 3u);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(OutsideInput::Entries(list, 5, &truncated).size(), 5u);
    EXPECT_FALSE(truncated);
    EXPECT_TRUE(OutsideInput::Entries(Json::object(), 5, &truncated).empty());
}

TEST(OutsideInputTest, MetadataIsASmallObjectOfStrings) {
    MetadataLimits limits;
    limits.maxEntries = 2;
    limits.maxKeyBytes = 8;
    limits.maxValueBytes = 8;
    struct Case {
        const char* name;
        Json value;
        bool ok;
        const char* error;
    } cases[] = {
        {"object", Json{{"Time", "12.5"}, {"Distance", "40"}}, true, ""},
        {"as JSON text", Json(R"({"Time": "12.5"})"), true, ""},
        {"empty", Json::object(), true, ""},
        {"number value", Json{{"Time", 12.5}}, false, "not a string"},
        {"nested", Json{{"a", Json::object()}}, false, "not a string"},
        {"too many", Json{{"a", "1"}, {"b", "2"}, {"c", "3"}}, false, "more than 2"},
        {"long key", Json{{"abcdefghi", "1"}}, false, "too long"},
        {"long value", Json{{"a", "123456789"}}, false, "too long"},
        {"array", Json::array({"a"}), false, "not an object"},
        {"bad text", Json("{nope"), false, "bad JSON"},
        {"text nested too deep", Json(R"({"a": {"b": "c"}})"), false, "deeper"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto got = OutsideInput::Metadata(c.value, error, limits);
        EXPECT_EQ(got.has_value(), c.ok) << c.name << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
    std::string error;
    auto got = OutsideInput::Metadata(Json{{"Time", "12.5"}, {"Distance", "40"}}, error);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->at("Time"), "12.5");
    EXPECT_EQ(got->at("Distance"), "40");
}

}  // namespace
}  // namespace engine

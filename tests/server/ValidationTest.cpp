/*
 * Pins down the checks that names, ids, tokens and JSON text have to pass, and the path patterns
 * of the fault script. Each test is a table of inputs with the expected answer, run through one
 * static function, so the cases need no server or store and do not depend on each other.
 */
#include "server/FaultScript.h"
#include "server/Validation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using server::Validation;

struct NameCase {
    const char* label;
    std::string name;
    bool ok;
};

TEST(ValidationTest, NamesAreOneTo32CodePointsOfPrintableUtf8WithoutHash) {
    // Some literals are split before a "b" because a hex escape swallows the hex digits that
    // follow it: "\x07b" would be one escape, not a bell and a letter.
    const NameCase cases[] = {
        {"plain", "Player_12", true},
        {"one letter", "A", true},
        {"32 ascii", std::string(32, 'a'), true},
        {"33 ascii", std::string(33, 'a'), false},
        // 32 two-byte letters are 64 bytes but 32 code points.
        {"32 accented", [] { std::string s; for (int i = 0; i < 32; ++i) s += "\xC3\xA9"; return s; }(), true},
        {"33 accented", [] { std::string s; for (int i = 0; i < 33; ++i) s += "\xC3\xA9"; return s; }(), false},
        {"four-byte emoji", "\xF0\x9F\x8F\xAE", true},
        {"empty", "", false},
        {"bell", "a\x07" "b", false},
        {"newline", "a\nb", false},
        {"delete", "a\x7F", false},
        {"C1 control", "a\xC2\x85", false},
        {"right-to-left override", "a\xE2\x80\xAE" "b", false},
        {"isolate", "a\xE2\x81\xA6" "b", false},
        {"line separator", "a\xE2\x80\xA8" "b", false},
        {"hash", "Ember#1234", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut sequence", "ab\xE2\x82", false},
        {"lone continuation", "\x80", false},
    };
    for (const auto& c : cases) {
        // CheckName returns a value for a refused name and none for a good one, so the result is
        // negated to compare with ok.
        EXPECT_EQ(!Validation::CheckName(c.name).has_value(), c.ok) << c.label;
    }
}

TEST(ValidationTest, IdsAreShortRunsOfLettersDigitsDashAndUnderscore) {
    // 64 characters pass and 65 do not. The last case is a letter outside ASCII and is refused, so
    // "letters" means the ASCII ones.
    const std::pair<std::string, bool> cases[] = {
        {"ghost-capture", true}, {"A_b-9", true},      {std::string(64, 'x'), true}, {std::string(65, 'x'), false},
        {"", false},             {"bad id", false},    {"bad/id", false},            {"..", false},
        {"semi;colon", false},   {"quote'", false},    {"\xC3\xA9", false},
    };
    for (const auto& [id, ok] : cases) EXPECT_EQ(Validation::IsValidId(id), ok) << id;
}

TEST(ValidationTest, TokensArePrintableAsciiUpTo128Characters) {
    // The string with a zero byte is built with its length, 5; without it the constructor would
    // stop at the zero and test "ab". A space is refused as well, although it is printable.
    const std::pair<std::string, bool> cases[] = {
        {"0123abcdef", true},
        {std::string(128, 'f'), true},
        {std::string(129, 'f'), false},
        {"", false},
        {std::string("ab\0cd", 5), false},
        {"ab\x01", false},
        {"ab\tcd", false},
        {"ab cd", false},
        {"ab\x7F", false},
        {"ab\xC3\xA9", false},
    };
    for (const auto& [token, ok] : cases) EXPECT_EQ(Validation::IsPlausibleToken(token), ok) << token;
}

TEST(ValidationTest, JsonDepthCountsNestingOutsideStrings) {
    // In the third text the object opens level 1, the array 2, the inner object 3 and the empty
    // array 4. Brackets inside a string do not count, and an escaped quote does not end the
    // string. The last text never closes its brackets and is still counted.
    const std::pair<std::string, int> cases[] = {
        {"1", 0},
        {"{}", 1},
        {R"({"a":[{"b":[]}]})", 4},
        {R"({"a":"[[[[{{{{"})", 1},
        {R"({"a":"\"[[["})", 1},
        {std::string(1000, '['), 1000},
    };
    for (const auto& [text, depth] : cases) EXPECT_EQ(Validation::JsonDepth(text), depth) << text;
}

TEST(ValidationTest, PathPatternsMatchWithStars) {
    struct Case {
        const char* pattern;
        const char* path;
        bool match;
    };
    const Case cases[] = {
        {"*", "/anything/at/all", true},
        {"/", "/", true},
        {"/", "/v1", false},
        {"/v1/*", "/v1/player/name", true},
        {"/v1/*", "/v2/player/name", false},
        {"/v1/leaderboards/*/scores", "/v1/leaderboards/ghost-capture/scores", true},
        {"/v1/leaderboards/*/scores", "/v1/leaderboards/ghost-capture/scores/player", false},
        {"/v1/leaderboards/*/scores*", "/v1/leaderboards/ghost-capture/scores/player", true},
        {"/v1/*name", "/v1/player/name", true},
        {"/v1/*name", "/v1/player/names", false},
        {"**/name", "/v1/player/name", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(server::FaultScript::PathMatches(c.pattern, c.path), c.match) << c.pattern << " vs " << c.path;
    }
}

}  // namespace

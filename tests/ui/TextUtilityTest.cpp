#include "engine/ui/TextUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace engine;

TEST(TextUtilityTest, UpperCasingMapsEachCodePointByTheSimpleMapping) {
    struct Case {
        const char* text;
        const char* upper;
    } cases[] = {
        {"look up", "LOOK UP"},
        {"été", "ÉTÉ"},
        {"straße", "STRAßE"},  // ß has no one-letter upper case: it stays
        {"ᾀ", "ᾈ"},            // one letter, not two
        {"ça", "ÇA"},
        {"αβγ", "ΑΒΓ"},
        {"при", "ПРИ"},
        {"i", "I"},                    // invariant: no dotted capital I
        {"ÿ", "Ÿ"},                    // two bytes become two others
        {"12 €!", "12 €!"},            // digits, signs and symbols unchanged
        {"🔥 fire", "🔥 FIRE"},          // beyond the first plane
        {"a\377b\303", "A\377B\303"},  // broken bytes are kept, not lost
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ToUpperInvariant(c.text), c.upper) << c.text;
    EXPECT_EQ(ToUpperInvariant(U'\u00E9'), U'\u00C9');
    EXPECT_EQ(ToUpperInvariant(char32_t(0x110000)), char32_t(0x110000)) << "outside Unicode: unchanged";
}

TEST(TextUtilityTest, LettersAndDigitsAreClassedByCodePoint) {
    struct Case {
        char32_t c;
        bool letter, digit;
    } cases[] = {
        {U'a', true, false},
        {U'Z', true, false},
        {U'\u00E9', true, false},  // é
        {U'\u00DF', true, false},  // ß
        {U'\u4E2D', true, false},  // a CJK ideograph (Lo)
        {U'\u02B0', true, false},  // a modifier letter (Lm)
        {U'7', false, true},
        {U'\u0663', false, true},   // Arabic-Indic three
        {U'\u00B2', false, false},  // superscript two is a number, not a decimal digit
        {U'\u2167', false, false},  // Roman numeral eight (Nl)
        {U'_', false, false},
        {U' ', false, false},
        {U'\u20AC', false, false},  // €
        {char32_t(0x110000), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLetter(c.c), c.letter) << std::hex << uint32_t(c.c);
        EXPECT_EQ(IsDigit(c.c), c.digit) << std::hex << uint32_t(c.c);
        EXPECT_EQ(IsLetterOrDigit(c.c), c.letter || c.digit) << std::hex << uint32_t(c.c);
    }
}

TEST(TextUtilityTest, WholeNumbersShowAtLeastTwoDigitsRoundedHalfAwayFromZero) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "00"},
        {7, "07"},
        {120, "120"},
        {5.5, "06"},
        {2.5, "03"},
        {59.5, "60"},
        {9.49, "09"},
        {10.0f, "10"},
        {-0.4, "00"},
        {-0.5, "-01"},
        {-3, "-03"},
        {-0.0, "00"},
        {-120, "-120"},
        {0.4999, "00"},
        {std::nan(""), "00"},
        {std::numeric_limits<double>::infinity(), "18446744073709551615"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatWholeNumber(c.value), c.text) << c.value;
    EXPECT_EQ(FormatWholeNumber(7, 3), "007");
    EXPECT_EQ(FormatWholeNumber(7, 0), "7");
    EXPECT_EQ(FormatWholeNumber(-7, -1), "-7");
}

// Widgets count what they show: each byte of a broken sequence is one
// replacement character, and the text they keep stays well-formed.
TEST(TextUtilityTest, BrokenBytesReadAsOneReplacementEach) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string chars;
    } cases[] = {
        {"well-formed", "\xC3\xA9t\xF0\x9F\x94\xA5", U"\u00E9t\U0001F525"},
        {"cut short at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"cut short before a letter", "\xF0\x9F\x98" "b", U"\uFFFD\uFFFD\uFFFD" "b"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"stray continuation", "\x80", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Decode(c.text), c.chars);
        EXPECT_EQ(Utf8Length(c.text), c.chars.size());
        EXPECT_EQ(Utf8Decode(Utf8Encode(c.chars)), c.chars) << "what is written reads back the same";
    }
}

// The engine's one UTF-8 reader: what counts as well-formed, and how much of
// an ill-formed sequence is replaced at once.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Utf8Next;

TEST(Utf8Test, EachSequenceReadsAsItsCodePointOrAReplacementOfItsMaximalSubpart) {
    struct Case {
        const char* name;
        std::string bytes;
        char32_t codePoint;  // U+FFFD when ill-formed
        // The number of bytes the reader steps over, which can be less than the string holds: "A!"
        // reads as one byte.
        std::size_t length;
        bool valid;
    };
    // C3 A9 decodes as (0x03 << 6) | 0x29 = 0xE9. For ill-formed input the length covers the
    // longest prefix that could still have begun a valid sequence. E2 82 is such a prefix, so both
    // bytes go as one replacement; after E0 the next byte must be at least A0, so in E0 80 AF the
    // lead goes alone.
    const Case cases[] = {
        {"ASCII", "A!", U'A', 1, true},
        {"two bytes", "\xC3\xA9x", 0xE9, 2, true},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        {"the highest three-byte below the surrogates", "\xED\x9F\xBF", 0xD7FF, 3, true},
        {"overlong two-byte slash", "\xC0\xAF", 0xFFFD, 1, false},
        {"overlong two-byte C1", "\xC1\xBF", 0xFFFD, 1, false},
        {"overlong three-byte", "\xE0\x80\xAF", 0xFFFD, 1, false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", 0xFFFD, 1, false},
        {"high surrogate", "\xED\xA0\x80", 0xFFFD, 1, false},
        {"low surrogate", "\xED\xBF\xBF", 0xFFFD, 1, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1, false},
        {"a lead past F4", "\xF5\x80\x80\x80", 0xFFFD, 1, false},
        {"FF", "\xFF", 0xFFFD, 1, false},
        {"a stray continuation byte", "\x80" "A", 0xFFFD, 1, false},
        {"two of three bytes then the end", "\xE2\x82", 0xFFFD, 2, false},
        {"three of four bytes then a letter", "\xF0\x9F\x98" "A", 0xFFFD, 3, false},
        {"a lead alone at the end", "\xC3", 0xFFFD, 1, false},
        {"a lead before a letter", "\xE2(\xA1", 0xFFFD, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Utf8Sequence s = Utf8Next(c.bytes);
        EXPECT_EQ(s.codePoint, c.codePoint);
        EXPECT_EQ(s.length, c.length);
        EXPECT_EQ(s.valid, c.valid);
        // Only the bytes consumed are checked, so whatever follows them in the string cannot
        // affect the answer.
        EXPECT_EQ(engine::IsWellFormedUtf8(c.bytes.substr(0, c.length)), c.valid);
        // Ill-formed rows cannot round-trip, because U+FFFD is written as EF BF BD.
        if (c.valid) {
            std::string again;
            engine::AppendUtf8(again, c.codePoint);
            EXPECT_EQ(again, c.bytes.substr(0, c.length)) << "writes back the bytes it read";
        }
    }
}

TEST(Utf8Test, CodePointsThatHaveNoUtf8FormAreWrittenAsTheReplacement) {
    // The two ends of the surrogate range, the first value past U+10FFFF, and the largest 32-bit
    // value.
    for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        // Starting with "x" shows that existing text is kept.
        std::string out = "x";
        engine::AppendUtf8(out, cp);
        EXPECT_EQ(out, "x\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(Utf8Test, WellFormedTextIsEveryByteInASequence) {
    EXPECT_TRUE(engine::IsWellFormedUtf8(""));
    EXPECT_TRUE(engine::IsWellFormedUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(engine::IsWellFormedUtf8("caf\xC3"));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_FALSE(engine::IsWellFormedUtf8("a\xC0\xAF" "b"));
}

}  // namespace

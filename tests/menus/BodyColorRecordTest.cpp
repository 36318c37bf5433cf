/*
 * Checks the text form of the body colour record: writing it with ToJson, reading it with
 * FromJson, and what reading gives when the text is incomplete or wrong. Missing members read as
 * zeros, while text that is no valid record gives the whole default colour, so the two cases have
 * different results. One test also reads the fixture's log, because ToJson writes its text there
 * as well.
 */
#include "support/GameFixture.h"

#include "game/menus/SliderColorPicker.h"

#include <cstring>

using Data = SliderColorPicker::Data;

namespace {
// Compares the bytes, so a value off in its last bit fails, and 0.0 and -0.0 count as different,
// which == would accept.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

class BodyColorRecordTest : public testing_support::GameTest {};

TEST_F(BodyColorRecordTest, DefaultRecordReadsBackBitForBit) {
    Data d;
    d.sliderValue = 0.4738672f;
    d.color = engine::Color(238.0f / 255.0f, 39.0f / 255.0f, 44.0f / 255.0f, 1.0f);
    std::string text = d.ToJson();
    // Members in order, no white space; the shortest text that reads back to
    // each value (the stored default writes green with a different last digit
    // of the same value).
    EXPECT_EQ(text,
              "{\"sliderValue\":0.4738672077655792,\"color\":{\"r\":0.9333333373069763,\"g\":0.15294118225574493,"
              "\"b\":0.1725490242242813,\"a\":1.0}}");
    for (const std::string& stored : {text, std::string(GameConstants::DefaultBodyColorJson)}) {
        SCOPED_TRACE(stored);
        Data back = Data::FromJson(stored);
        EXPECT_TRUE(SameBits(back.sliderValue, d.sliderValue));
        EXPECT_TRUE(SameBits(back.color.r, d.color.r));
        EXPECT_TRUE(SameBits(back.color.g, d.color.g));
        EXPECT_TRUE(SameBits(back.color.b, d.color.b));
        EXPECT_TRUE(SameBits(back.color.a, d.color.a));
    }
}

TEST_F(BodyColorRecordTest, MissingMembersKeepTheirDefaults) {
    struct Case {
        const char* text;
        float sliderValue;
        engine::Color color;
    };
    // Absent members stay zero, alpha included: the fourth text gives r, g and b but no a, so the
    // colour reads back with alpha 0, not 1.
    const Case cases[] = {
        {"{\"sliderValue\":0.25}", 0.25f, {0, 0, 0, 0}},
        {"{}", 0.0f, {0, 0, 0, 0}},
        {"{\"color\":{}}", 0.0f, {0, 0, 0, 0}},
        {"{\"sliderValue\":0.5,\"color\":{\"r\":0.5,\"g\":0.25,\"b\":1.0}}", 0.5f, {0.5f, 0.25f, 1.0f, 0.0f}},
        {"{\"color\":{\"a\":0.75}}", 0.0f, {0, 0, 0, 0.75f}},
        {"{\"color\":{\"g\":1.0,\"a\":1.0}}", 0.0f, {0, 1.0f, 0, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Data d = Data::FromJson(c.text);
        EXPECT_FLOAT_EQ(d.sliderValue, c.sliderValue);
        EXPECT_EQ(d.color, c.color);
    }
}

TEST_F(BodyColorRecordTest, EveryToJsonWritesOneDebugLineWithTheText) {
    Data d;
    d.sliderValue = 1.0f;
    std::string text = d.ToJson();
    EXPECT_EQ(text, "{\"sliderValue\":1.0,\"color\":{\"r\":0.0,\"g\":0.0,\"b\":0.0,\"a\":0.0}}");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Debug);
    EXPECT_EQ(log.Entries()[0].message, text);
}

TEST_F(BodyColorRecordTest, TextThatIsNotARecordReadsAsTheDefaultBodyColour) {
    // One wrong member rejects the record as a whole: with r given as true, sliderValue is
    // 0.4738672 and not the 0 that an absent member would give.
    for (const char* bad : {"", "not json", "{\"sliderValue\":\"high\"}", "[1,2]", "{\"color\":{\"r\":true}}"}) {
        Data d = Data::FromJson(bad);
        EXPECT_FLOAT_EQ(d.sliderValue, 0.4738672f) << bad;
        EXPECT_EQ(d.color, Data::DefaultBodyColor().color) << bad;
    }
}

// JSON text of plain records.
#include "engine/core/JsonUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace jsontest {

// Dark is 2 while it stands second in the list of names, so a writer that used the position in
// that list would give 1 and be caught.
enum class Shade : int { Light = 0, Dark = 2 };

// Visit is the only description of the record's layout: it hands over each key with the member
// itself, so one template serves both writing and filling in.
struct Inner {
    int x = 0;
    std::string tag = "none";
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("tag", tag);
    }
};

// One member of each supported shape: number, text, flag, enum, list, nested record and list of
// records. The defaults of level, ratio and name differ from zero and empty, so a member left
// alone can be told from one that was reset.
struct Record {
    int level = 1;
    float ratio = 0.5f;
    std::string name = "default";
    bool on = false;
    Shade shade = Shade::Light;
    std::vector<int> scores;
    Inner inner;
    std::vector<Inner> list;
    template <class V>
    void Visit(V& v) {
        v("level", level);
        v("ratio", ratio);
        v("name", name);
        v("on", on);
        v("shade", shade);
        v("scores", scores);
        v("inner", inner);
        v("list", list);
    }
};

struct OneFloat {
    float f = 0.0f;
    template <class V>
    void Visit(V& v) {
        v("f", f);
    }
};

}  // namespace jsontest

// The pairs let the reader take "Dark" in place of 2; the writer still puts out the number.
ENGINE_ENUM_NAMES(jsontest::Shade, {jsontest::Shade::Light, "Light"}, {jsontest::Shade::Dark, "Dark"})

namespace jsontest {
namespace {

using engine::JsonUtility;

TEST(JsonUtility, WritesCompactTextWithMembersInDeclarationOrder) {
    Record r;
    r.level = 7;
    r.ratio = 0.25f;
    r.name = "Ann \"A\"";
    r.on = true;
    r.shade = Shade::Dark;
    r.scores = {3, 1};
    r.inner = {5, "in"};
    r.list = {{1, "a"}};
    // The inner quotes of the name come out escaped, the enum as 2 and the list of records as an
    // array of objects. 0.25 is exact in binary, so its text needs no rounding.
    EXPECT_EQ(JsonUtility::ToJson(r),
              R"({"level":7,"ratio":0.25,"name":"Ann \"A\"","on":true,"shade":2,"scores":[3,1],)"
              R"("inner":{"x":5,"tag":"in"},"list":[{"x":1,"tag":"a"}]})");
}

TEST(JsonUtility, RecordsReadBackAsWritten) {
    Record r;
    r.level = -3;
    // One third has no exact binary form, so the equality below holds only if enough digits were
    // written.
    r.ratio = 1.0f / 3.0f;
    r.name = "é and \n";
    r.shade = Shade::Dark;
    r.scores = {9, 8, 7};
    r.inner = {2, "x"};
    r.list = {{1, "a"}, {2, "b"}};
    auto back = JsonUtility::FromJson<Record>(JsonUtility::ToJson(r));
    // Stops the test here when nothing was read, because the lines below look inside the result.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, r.level);
    EXPECT_EQ(back->ratio, r.ratio);
    EXPECT_EQ(back->name, r.name);
    EXPECT_EQ(back->shade, r.shade);
    EXPECT_EQ(back->scores, r.scores);
    EXPECT_EQ(back->inner.tag, "x");
    ASSERT_EQ(back->list.size(), 2u);
    EXPECT_EQ(back->list[1].tag, "b");
}

TEST(JsonUtility, FloatsReadBackToTheSameSinglePrecisionValue) {
    // The hard spots of the type: 16777217 is 2^24 + 1 and already rounds to 16777216 as a
    // literal, 1e-38 and 1e-45 are subnormal, and 3.4028235e38 is the largest finite float.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            2.0f / 3.0f,
                            16777217.0f,
                            1e-8f,
                            1e-38f,
                            1e-45f,
                            3.4028235e38f,
                            -123.456f,
                            0.0f,
                            -0.0f,
                            7e10f,
                            std::numeric_limits<float>::epsilon()};
    for (float f : values) {
        OneFloat in{f};
        std::string text = JsonUtility::ToJson(in);
        auto out = JsonUtility::FromJson<OneFloat>(text);
        ASSERT_TRUE(out) << text;
        // Compares bits rather than values, since 0.0 == -0.0 would hide a lost sign.
        EXPECT_EQ(std::memcmp(&out->f, &f, sizeof f), 0) << f << " came back as " << out->f << " from " << text;
    }
}

TEST(JsonUtility, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    // Defaults are kept at each depth: inner is present but lacks tag, so x becomes 3 and tag
    // stays "none".
    auto r = JsonUtility::FromJson<Record>(R"({"level": 4, "extra": [1, 2], "inner": {"x": 3}, "shade": "Dark"})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->level, 4);
    EXPECT_EQ(r->ratio, 0.5f);
    EXPECT_EQ(r->name, "default");
    EXPECT_EQ(r->inner.x, 3);
    EXPECT_EQ(r->inner.tag, "none");
    EXPECT_EQ(r->shade, Shade::Dark);  // by name as well as by value
    auto empty = JsonUtility::FromJson<Record>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->level, 1);
}

TEST(JsonUtility, TextThatIsNotARecordGivesNoRecordAndAReason) {
    // Three kinds of refusal: text that is not complete JSON, JSON whose top level is not an
    // object, and an object with a member of the wrong type. One bad element, as in [1, "two"],
    // refuses the whole record.
    const char* texts[] = {"",
                           "not json",
                           "{\"level\": 1",
                           "[1, 2]",
                           "42",
                           "null",
                           R"({"level": "high"})",
                           R"({"scores": [1, "two"]})",
                           R"({"inner": 5})"};
    for (const char* text : texts) {
        // Made anew for each text, so a reason left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(JsonUtility::FromJson<Record>(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(JsonUtility, StringMapsRoundTripAndRejectOtherText) {
    std::map<std::string, std::string> m{{"b", "2"}, {"a", "1 \"one\""}};
    auto back = JsonUtility::MapFromJson(JsonUtility::MapToJson(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, m);
    // The number in {"a": 1} is refused, not turned into the text "1".
    for (const char* text : {"", "[]", R"({"a": 1})", "{"}) EXPECT_FALSE(JsonUtility::MapFromJson(text)) << text;
}

}  // namespace
}  // namespace jsontest

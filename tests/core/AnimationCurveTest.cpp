/*
 * Checks a curve made of keys, each written as time, value, in tangent and out tangent. The first
 * tests evaluate it outside, on and between its keys, and the factory test does the same for
 * ready-made shapes. The later ones cover how keys enter a curve, by AddKey or from JSON, where
 * both ways must end in time order with no two keys at one time. Curves are compared with ==, so
 * tangents count as well as values.
 */
#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(AnimationCurve, EmptyCurveIsZeroEverywhere) {
    AnimationCurve c;
    for (float t : {-1.0f, 0.0f, 3.5f}) EXPECT_EQ(c.Evaluate(t), 0.0f);
}

TEST(AnimationCurve, HoldsEndValuesOutsideTheKeysAndHitsKeysExactly) {
    AnimationCurve c({{1.0f, 2.0f, 5.0f, -3.0f}, {2.0f, -4.0f, 7.0f, 1.0f}, {4.0f, 8.0f, 0.0f, 9.0f}});
    // The steep end tangents (9 at the last key) must not carry on past the keys: 4.001 still
    // gives 8. NaN compares false with every time, so it needs an answer of its own, the first
    // key's value.
    struct Case { float t, v; } cases[] = {
        {-100.0f, 2.0f}, {0.999f, 2.0f}, {1.0f, 2.0f}, {2.0f, -4.0f}, {4.0f, 8.0f}, {4.001f, 8.0f}, {1e9f, 8.0f},
        {std::numeric_limits<float>::quiet_NaN(), 2.0f},
    };
    for (const auto& k : cases) EXPECT_EQ(c.Evaluate(k.t), k.v) << "t=" << k.t;
}

TEST(AnimationCurve, SegmentsFollowTheTangentsAsSlopesPerUnitTime) {
    // Keys 2 s apart: the curve's slope at each end must equal the tangent,
    // not the tangent scaled by the segment length.
    AnimationCurve c({{0.0f, 1.0f, 0.0f, 3.0f}, {2.0f, 5.0f, -1.0f, 0.0f}});
    const float h = 1e-3f;
    // A slope taken over a small step. On this segment the curve is 1 + 3t + 0.5t^2 - 0.5t^3, so
    // the step reads about 3.0005, and the tolerance covers that and float rounding. Leaving the
    // segment length out would give 1.5.
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0.0f)) / h, 3.0f, 0.02f);
    EXPECT_NEAR((c.Evaluate(2.0f) - c.Evaluate(2.0f - h)) / h, -1.0f, 0.02f);
    // Hermite midpoint: (v0 + v1) / 2 + dt * (out0 - in1) / 8.
    EXPECT_NEAR(c.Evaluate(1.0f), 3.0f + 2.0f * (3.0f + 1.0f) / 8.0f, 1e-5f);
}

TEST(AnimationCurve, FactoryShapes) {
    AnimationCurve linear = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    AnimationCurve constant = AnimationCurve::Constant(0.0f, 5.0f, 7.0f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
    // Steps of 0.25 are exact in binary, so the loop really reaches 4.0. The line climbs 10 over 2
    // s: t = 2 gives 15, and from t = 3 on it stays at 20.
    for (float t = 0.0f; t <= 4.0f; t += 0.25f) {
        EXPECT_NEAR(linear.Evaluate(t), 10.0f + 5.0f * std::clamp(t - 1.0f, 0.0f, 2.0f), 1e-4f) << t;
        EXPECT_EQ(constant.Evaluate(t), 7.0f) << t;
    }
    EXPECT_NEAR(ease.Evaluate(1.0f), 0.5f, 1e-6f);
    EXPECT_LT(ease.Evaluate(0.2f), 0.1f);  // slow start, unlike a straight line (0.1)
    // 1.8 is as far from the end as 0.2 is from the start. A straight line would give 0.9.
    EXPECT_GT(ease.Evaluate(1.8f), 0.9f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesSameTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2.0f, 20.0f), 0);
    // AddKey returns the index where the key landed. This one goes in front and moves the key at
    // time 2 to index 1.
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    // A key at a time already taken replaces the old one whole, tangents included, so the count
    // stays at 3.
    EXPECT_EQ(c.AddKey(Keyframe{1.0f, 11.0f, 1.0f, 2.0f}), 1);
    ASSERT_EQ(c.KeyCount(), 3);
    EXPECT_EQ(c.Key(0).time, 0.0f);
    EXPECT_EQ(c.Key(1), (Keyframe{1.0f, 11.0f, 1.0f, 2.0f}));
    EXPECT_EQ(c.Key(2).time, 2.0f);
}

TEST(AnimationCurve, ReadsBothJsonFormsAndSortsKeys) {
    auto longForm = nlohmann::json::parse(R"({"keys":[
        {"time": 1, "value": 4, "inTangent": 0.5, "outTangent": -2},
        {"time": 0, "value": 3}]})");
    // The same keys by position, again out of time order. Tangents left out read as 0 in both
    // forms.
    auto shortForm = nlohmann::json::parse("[[1, 4, 0.5, -2], [0, 3]]");
    AnimationCurve expected({{0.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 0.5f, -2.0f}});
    for (const auto& j : {longForm, shortForm}) {
        AnimationCurve c;
        std::string error;
        ASSERT_TRUE(AnimationCurve::FromJson(j, c, error)) << error;
        EXPECT_EQ(c, expected) << j.dump();
    }
}

TEST(AnimationCurve, RejectsMalformedJsonWithAReasonAndLeavesTheCurveAlone) {
    // A key in the short form has two or four numbers, so three are refused, and the two forms do
    // not mix. The indexes in a message are places in the input: the equal times are reported as
    // keys 0 and 2, though sorting would put them side by side.
    struct Case { const char* json; const char* mentions; } cases[] = {
        {R"("linear")", "got string"},
        {R"(42)", "got number"},
        {R"({"key": []})", "unknown field \"key\""},
        {R"({"keys": 3})", "\"keys\" must be an array"},
        {R"({"keys": [{"value": 1}]})", "curve key 0: missing \"time\""},
        {R"({"keys": [{"time": 0, "value": 1, "outTangnet": 2}]})", "unknown field \"outTangnet\""},
        {R"({"keys": [{"time": 0, "value": "1"}]})", "\"value\": expected a number, got a string"},
        {R"({"keys": [[0, 1]]})", "curve key 0: expected an object"},
        {R"([[0, 1], [1]])", "curve key 1: expected [time, value]"},
        {R"([[0, 1], [1, 2, 3]])", "curve key 1: expected [time, value]"},
        {R"([[0, 1], {"time": 1, "value": 2}])", "curve key 1: expected [time, value]"},
        {R"([[0, true]])", "element 1: expected a number, got a bool"},
        {R"([[0, 1e300]])", "element 1: must fit a float, got 1e+300"},
        {R"([[0.5, 1], [0, 0], [0.5, 2]])", "curve keys 0 and 2 have the same time 0.5"},
    };
    const AnimationCurve original = AnimationCurve::Constant(0.0f, 1.0f, 9.0f);
    for (const auto& k : cases) {
        // Starts from a known curve, so a read that fails halfway and has already stored keys
        // shows up.
        AnimationCurve c = original;
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(k.json), c, error)) << k.json;
        EXPECT_NE(error.find(k.mentions), std::string::npos) << k.json << " -> " << error;
        EXPECT_EQ(c, original) << k.json;
    }
}

TEST(AnimationCurve, JsonRoundTripKeepsEveryKey) {
    AnimationCurve c({{0.0f, 0.1f, 0.0f, 1.3f}, {0.7f, -2.25f, 4.5f, -0.3f}, {3.0f, 1e-7f, 2.0f, 0.0f}});
    AnimationCurve back;
    std::string error;
    // Goes through text, so values with no short exact decimal, such as 0.1f, must be written with
    // enough digits to come back equal.
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(c.ToJson().dump()), back, error)) << error;
    EXPECT_EQ(back, c);
}

}  // namespace
}  // namespace engine

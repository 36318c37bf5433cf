/*
 * Checks the shared random generator for repeatability, exact pinned values, range limits and even
 * spread. The tests that draw numbers seed it first and then draw in a fixed order, so their
 * statistical limits do not pass or fail by chance. The fixture reseeds after each test, because
 * the state is static and would otherwise carry over into whatever runs next.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
protected:
    // The generator is shared game state; leave it as a fresh process has it.
    void TearDown() override { Random::InitState(5489u); }
};

TEST_F(RandomTest, SameSeedGivesSameSequenceAcrossAllDraws) {
    // Mixes the kinds of draw in one loop, so any state that InitState failed to reset would shift
    // the later values. One call returns 50 * 11 = 550 floats.
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::Value());
            out.push_back(Random::Range(-3.0f, 8.0f));
            out.push_back(static_cast<float>(Random::Range(-5, 1000)));
            glm::vec3 s = Random::InsideUnitSphere();
            glm::vec2 c = Random::InsideUnitCircle();
            glm::vec3 o = Random::OnUnitSphere();
            out.insert(out.end(), {s.x, s.y, s.z, c.x, c.y, o.x, o.y, o.z});
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST_F(RandomTest, KnownSequenceForSeedIsStableAcrossMachines) {
    // Pinned draws: if these change, every saved seed replays differently.
    Random::InitState(1234);
    // The draws run in sequence from one seed, so adding, removing or swapping a line shifts the
    // values after it. The hex literals give the floats exactly.
    EXPECT_EQ(Random::Value(), 0x1.883b5ap-3f);
    EXPECT_EQ(Random::Range(-5.0f, 5.0f), -0x1.7ecbp-6f);
    EXPECT_EQ(Random::Range(0, 100), 62);
    EXPECT_EQ(Random::Range(-1000, 1000), 635);
    EXPECT_EQ(Random::InsideUnitSphere(), glm::vec3(0x1.24350cp-1f, 0x1.cb35ep-3f, -0x1.fe227p-4f));
    EXPECT_EQ(Random::OnUnitSphere(), glm::vec3(-0x1.e3ecd2p-2f, -0x1.7a2988p-1f, -0x1.ec4e7ep-2f));
    EXPECT_EQ(Random::InsideUnitCircle(), glm::vec2(0x1.351dfcp-1f, -0x1.34b78p-1f));
}

TEST_F(RandomTest, UnitMappingReachesBothEndsExactly) {
    EXPECT_EQ(Random::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // Counting only the top 24 bits, 0xFFFFFEFF and 0x100 are one step away from the ends:
    // 0xFFFFFE and 1.
    EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(Random::UnitFromBits(0x100u), 0.0f);
}

TEST_F(RandomTest, FloatRangeStaysWithinBoundsInEitherOrder) {
    Random::InitState(7);
    // Near 1e6 floats lie 0.0625 apart, so rounding could push a result past a bound. A reversed
    // pair and a zero-width pair are valid input too.
    struct Case { float a, b; } cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {10.0f, -10.0f}, {1e6f, 1e6f + 1.0f}, {3.0f, 3.0f}};
    for (const auto& k : cases) {
        float lo = std::min(k.a, k.b), hi = std::max(k.a, k.b);
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(k.a, k.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST_F(RandomTest, IntRangeCoversMinAndExcludesMax) {
    Random::InitState(11);
    struct Case { int min, max; } cases[] = {{0, 2}, {-3, 4}, {5, 6}, {-2147483647 - 1, 2147483647}};
    for (const auto& k : cases) {
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            int v = Random::Range(k.min, k.max);
            ASSERT_GE(v, k.min);
            ASSERT_LT(v, k.max);
            seen.insert(v);
        }
        // Widened to 64 bits because the full int span, 4294967295, overflows an int. Only the
        // small spans can be covered completely by 4000 draws.
        if (static_cast<int64_t>(k.max) - k.min <= 8) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(k.max - k.min)) << k.min << ".." << k.max;
        }
    }
    // An empty or reversed range gives min back.
    for (auto [min, max] : {std::pair{3, 3}, std::pair{3, -10}}) EXPECT_EQ(Random::Range(min, max), min);
}

TEST_F(RandomTest, IntRangeIsEvenlySpread) {
    // Catches a modulo mapping or an off-by-one at the ends.
    Random::InitState(3);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 6)];
    // Expects 10000 per value; the standard deviation is about 91, so 400 allows more than four of
    // them.
    for (int c : counts) EXPECT_NEAR(c, n / 6, 400);
}

TEST_F(RandomTest, SpherePointsHaveTheRightLengthAndSpread) {
    Random::InitState(5);
    glm::vec3 sumInside(0.0f), sumOn(0.0f);
    int outerShell = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        glm::vec3 in = Random::InsideUnitSphere();
        glm::vec2 c = Random::InsideUnitCircle();
        glm::vec3 on = Random::OnUnitSphere();
        float len = std::sqrt(in.x * in.x + in.y * in.y + in.z * in.z);
        ASSERT_LE(len, 1.0f);
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-5f);
        // 0.7937 cubed is about 0.5. Choosing the length evenly instead would put only about 21%
        // of the points out here.
        if (len > 0.7937f) ++outerShell;  // the outer half of the ball's volume
        sumInside += in;
        sumOn += on;
    }
    EXPECT_NEAR(static_cast<float>(outerShell) / n, 0.5f, 0.02f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(sumInside[axis] / n, 0.0f, 0.02f);
        EXPECT_NEAR(sumOn[axis] / n, 0.0f, 0.02f);
    }
}

}  // namespace
}  // namespace engine

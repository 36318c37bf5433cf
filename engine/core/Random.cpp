#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(5489u);
    return engine;
}

// Uniform in [-1, 1] from one draw.
float Signed() { return Random::Value() * 2.0f - 1.0f; }
}  // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

uint32_t Random::NextBits() { return static_cast<uint32_t>(Engine()()); }

float Random::UnitFromBits(uint32_t bits) {
    // The top 24 bits are exactly representable in a float, so every step is
    // equally likely and both 0 and 1 are reachable.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Random::Value() { return UnitFromBits(NextBits()); }

float Random::Range(float min, float max) {
    float u = Value();
    // This form gives exactly min at u == 0 and exactly max at u == 1; the clamp
    // catches the last-bit rounding in between.
    float v = min * (1.0f - u) + max * u;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Multiply-shift with rejection of the biased low zone: unbiased, and the
    // number of draws used depends only on the seed.
    uint64_t product = static_cast<uint64_t>(NextBits()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            product = static_cast<uint64_t>(NextBits()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the cube keeps the spread uniform without trigonometry
    // (whose last bits may differ between maths libraries).
    for (;;) {
        glm::vec3 p(Signed(), Signed(), Signed());
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Signed(), Signed());
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p(Signed(), Signed(), Signed());
        float sq = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points too near the centre have no reliable direction.
        if (sq <= 1.0f && sq > 1e-8f) return p / std::sqrt(sq);
    }
}

}  // namespace engine

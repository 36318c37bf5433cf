#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

// The game's one shared generator. Seeded, every draw sequence is the same on
// every machine and library build: the raw engine is std::mt19937 (fully defined
// by the standard) and the mapping to floats, ranges and vectors is our own,
// because the standard distributions differ between library versions.
// Main thread only, like the rest of the game code.
class Random {
public:
    // Until the first InitState the generator runs from a fixed seed, so an
    // unseeded run is still reproducible.
    static void InitState(uint32_t seed);

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [min, max], both ends included (either order of the bounds).
    static float Range(float min, float max);
    // Uniform in [min, max): min included, max excluded; min when max <= min.
    static int Range(int min, int max);

    // A point in or on the unit sphere / disc, uniform by volume / area.
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    // A uniformly distributed direction of length 1.
    static glm::vec3 OnUnitSphere();

    // The 32-bit draw to [0, 1] mapping Value() uses: 0 maps to exactly 0 and
    // 0xFFFFFFFF to exactly 1.
    static float UnitFromBits(uint32_t bits);

private:
    static uint32_t NextBits();
};

}  // namespace engine

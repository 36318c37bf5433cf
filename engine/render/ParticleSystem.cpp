/*
 * Works out particle effects from a clock instead of simulating them: Update only advances the
 * clock and ends the play, and GetParticles rebuilds the live list from that clock on each call.
 * Play resets the clock and opens emission, Stop records the clock as the end of emission, and
 * OnDisable also drops what is still out. Nothing is stored per particle, so moving the object or
 * changing startSpeed alters particles already in flight.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {
bool g_logPlays = false;
}  // namespace

void ParticleSystem::SetLogPlays(bool on) {
    g_logPlays = on;
}

void ParticleSystem::Bind(ClassBuilder<ParticleSystem>& b) {
    b.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Handler("Play", &ParticleSystem::Play)
        .Handler("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    // Seeds the directions in GetParticles, so the next play scatters its particles differently.
    ++plays_;
    clock_ = 0.0;
    // Infinity keeps emission open up to clock_ until Stop sets a real end.
    emitEnd_ = std::numeric_limits<double>::infinity();
    particlesOut_ = true;
    if (g_logPlays) {
        const glm::vec3 p = transform()->Position();
        const glm::vec3 s = transform()->LocalScale();
        char where[160];
        std::snprintf(where, sizeof where, " plays at (%.2f, %.2f, %.2f), scale (%.2f, %.2f, %.2f)", p.x, p.y, p.z, s.x,
                      s.y, s.z);
        Log::Debug("Particle effect " + gameObject()->Path() + where, this);
    }
}

void ParticleSystem::Stop() {
    // The test keeps a second Stop from moving emitEnd_ later, which would add particles born
    // after the effect had stopped.
    if (playing_) emitEnd_ = clock_;
    playing_ = false;
    time_ = 0.0f;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    // Stop alone would let the particles already out finish their lives.
    particlesOut_ = false;
}

void ParticleSystem::Update() {
    if (particlesOut_) {
        clock_ += Time::DeltaTime();
        // Past the last particle's lifetime there is nothing left to draw.
        if (!playing_ && clock_ >= emitEnd_ + double(std::max(startLifetime, 0.0f))) particlesOut_ = false;
    }
    if (!playing_) return;
    time_ += Time::DeltaTime();
    // A looping effect plays until it is stopped.
    if (!loop && time_ >= duration) Stop();
}

namespace {

// A well-mixed 32-bit hash, so neighbouring particles fly apart.
std::uint32_t Mix(std::uint32_t x) {
    // Each step can be undone (xor shifts and odd multipliers), so different inputs never share a
    // hash.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Unit(std::uint32_t h) {
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return float(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.clear();
    // The negated test also turns away a NaN lifetime; below it, dividing by `life` is valid.
    if (!particlesOut_ || !(startLifetime > 0.0f) || maxParticles <= 0) return;
    const double life = startLifetime;
    const double emitUntil = std::min(clock_, emitEnd_);
    const glm::vec3 origin = transform()->Position();
    const glm::quat rotation = transform()->Rotation();
    const float cone = std::clamp(coneAngle, 0.0f, 180.0f) * 0.017453293f;
    const glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    const auto seed = std::uint32_t(plays_) * 0x9e3779b9U;
    auto emit = [&](double born, std::uint32_t key) {
        // The steady flow is emitted first, so when the cap is reached the bursts are what gets
        // cut.
        if (int(out.size()) >= maxParticles) return;
        const double age = clock_ - born;
        if (age < 0.0 || age >= life) return;
        const std::uint32_t h = Mix(seed ^ Mix(key));
        // Uniform over the cap of the cone around the up axis.
        const float cosTheta = 1.0f - Unit(h) * (1.0f - std::cos(cone));
        // Rounding could take the difference just below zero, where sqrt gives NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 6.2831853f * Unit(Mix(h));
        const glm::vec3 dir = rotation * glm::vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        const auto a = float(age);
        Color c = colorOverLifetime.Evaluate(float(age / life));
        c = {c.r * startColor.r, c.g * startColor.g, c.b * startColor.b, c.a * startColor.a};
        out.push_back({origin + dir * (startSpeed * a) + 0.5f * gravity * a * a, startSize, c});
    };
    if (rateOverTime > 0.0f) {
        const double rate = rateOverTime;
        // Skips particles already dead: at clock 3 s, lifetime 1 s and rate 10, k starts at 20.
        // That one is exactly 1 s old and emit drops it, leaving 21 to 30 alive.
        const double first = std::max(0.0, std::ceil((clock_ - life) * rate));
        for (double k = first; k / rate <= emitUntil && int(out.size()) < maxParticles; k += 1.0)
            emit(k / rate, std::uint32_t(k));
    }
    const double cycle = loop && duration > 0.0f ? double(duration) : 0.0;
    // Burst keys start in the upper half of the range, away from the low keys the steady flow
    // counts up from 0.
    std::uint32_t burstKey = 0x80000000U;
    for (const ParticleBurst& b : bursts) {
        burstKey += 0x10000U;
        // The cycles whose burst may still have particles out.
        const double lastCycle = cycle > 0.0 ? std::floor((emitUntil - b.time) / cycle) : 0.0;
        // Rounding down may include a cycle too many, which emit then drops. With a 2 s cycle, 3 s
        // lifetime, burst time 0.5 and clock 7, cycles 1 to 3 are tried (born at 2.5, 4.5 and 6.5)
        // and the first is too old.
        const double firstCycle = cycle > 0.0 ? std::max(0.0, std::floor((clock_ - life - b.time) / cycle)) : 0.0;
        for (double n = firstCycle; n <= lastCycle; n += 1.0) {
            const double born = b.time + n * cycle;
            if (born > emitUntil) break;
            for (int i = 0; i < b.count; ++i) emit(born, burstKey + std::uint32_t(n) * 977U + std::uint32_t(i));
        }
    }
}

}  // namespace engine

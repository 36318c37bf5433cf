#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Gradient.h"

namespace engine {

// A number of particles let out at once, `time` seconds into each play
// (into each cycle of `duration` seconds when the effect loops).
struct ParticleBurst {
    float time = 0.0f;  // seconds
    int count = 10;

    template <class V>
    void Visit(V& v) {
        v("time", time);
        v("count", count);
    }
};

// One live particle as the drawing side sees it.
struct Particle {
    glm::vec3 position;  // world
    float size;          // metres across
    Color color;
};

// A placed particle effect, headless: whether it plays and for how long. A
// play while it is already playing changes nothing (it does not restart);
// deactivating its object stops it and clears it, so deactivating and
// activating again, then playing, starts it afresh. A non-looping effect
// stops by itself after `duration` seconds of scaled time.
//
// The particles follow from the play's clock alone: particle k of the steady
// flow leaves k / rateOverTime seconds into the play, each burst's at its
// time, in a direction drawn from the effect's own hash of k (within
// `coneAngle` degrees of the object's up axis), and flies at `startSpeed`
// under `gravityModifier` times 9.81 m/s^2 for `startLifetime` seconds,
// tinted by `colorOverLifetime`. So drawing them consumes nothing of the
// game's random numbers and changes no game state. After a stop the
// particles already out live on to the end of their lifetime.
//
// Scene data: "duration" (seconds), "loop", "playOnAwake", "rateOverTime"
// (particles a second), "bursts": [{"time", "count"}], "startLifetime"
// (seconds), "startSpeed" (m/s), "startSize" (metres), "startColor",
// "colorOverLifetime" (a gradient), "gravityModifier", "coneAngle"
// (degrees; 180 sends them every way), "maxParticles".
class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)

public:
    static void Bind(ClassBuilder<ParticleSystem>& b);
    // Whether each start is a debug log line naming the effect and where it plays (for --verbose).
    static void SetLogPlays(bool on);

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds since the current play began; 0 once stopped.
    float PlayTime() const { return time_; }
    // How many times a play started (a play while playing does not count).
    int PlayCount() const { return plays_; }
    // The particles alive now (cleared first); at most maxParticles.
    void GetParticles(std::vector<Particle>& out) const;

    float duration = 1.0f;  // seconds
    bool loop = false;
    bool playOnAwake = false;
    float rateOverTime = 10.0f;  // particles a second
    std::vector<ParticleBurst> bursts;
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 2.0f;     // m/s
    float startSize = 0.3f;      // metres
    Color startColor = Color::White();
    Gradient colorOverLifetime;
    float gravityModifier = 0.0f;
    float coneAngle = 25.0f;  // degrees
    int maxParticles = 1000;

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
    int plays_ = 0;
    // The particles' clock: seconds since the current play began, running on
    // after a stop while particles are still out; emission ends at emitEnd_.
    double clock_ = 0.0;
    double emitEnd_ = 0.0;
    bool particlesOut_ = false;
};

}  // namespace engine

#pragma once

#include "engine/core/Component.h"

namespace engine {

// A placed particle effect, headless: whether it plays and for how long. A
// play while it is already playing changes nothing (it does not restart);
// deactivating its object stops it and clears it, so deactivating and
// activating again, then playing, starts it afresh. A non-looping effect
// stops by itself after `duration` seconds of scaled time.
//
// Scene data: "duration" (seconds), "loop", "playOnAwake".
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

    float duration = 1.0f;  // seconds
    bool loop = false;
    bool playOnAwake = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
    int plays_ = 0;
};

}  // namespace engine

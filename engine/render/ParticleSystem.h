#pragma once

#include "engine/core/Component.h"

namespace engine {

// A placed particle effect, headless: whether it plays. Playing while it
// plays changes nothing; switching it off stops it.
//
// Scene data: "playOnAwake".
class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)

public:
    static void Bind(ClassBuilder<ParticleSystem>& b);

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // How many times a play began (a play while playing does not count).
    int PlayCount() const { return plays_; }

    bool playOnAwake = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace engine

#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cstdio>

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
        .Handler("Play", &ParticleSystem::Play)
        .Handler("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    ++plays_;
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
    playing_ = false;
    time_ = 0.0f;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::DeltaTime();
    // A looping effect plays until it is stopped.
    if (!loop && time_ >= duration) Stop();
}

}  // namespace engine

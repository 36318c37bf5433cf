#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleSystem::Bind(ClassBuilder<ParticleSystem>& b) {
    b.Field("playOnAwake", &ParticleSystem::playOnAwake);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    ++plays_;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
}

}  // namespace engine

/*
 * Applies the stored volume to a set of audio sources when enabled and again on each change event,
 * until disabled. The isMusic flag picks both the volume and the event.
 */
#include "game/blocks/AudioSourceVolumeSetter.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameConstants.h"

void AudioSourceVolumeSetter::Bind(engine::ClassBuilder<AudioSourceVolumeSetter>& b) {
    b.Field("isMusic", &AudioSourceVolumeSetter::isMusic).Field("audioSources", &AudioSourceVolumeSetter::audioSources);
}

void AudioSourceVolumeSetter::CollectSources() {
    // A list set in the scene data is used as it is. If the object has no sources, the list stays
    // empty and the next update searches again.
    if (!audioSources.empty()) return;
    for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>()) audioSources.emplace_back(s);
}

void AudioSourceVolumeSetter::UpdateMusicVolume() {
    CollectSources();
    for (auto& s : audioSources)
        if (s) s->SetVolume(GameConstants::MusicVolume());
}

void AudioSourceVolumeSetter::UpdateSoundVolume() {
    CollectSources();
    for (auto& s : audioSources)
        if (s) s->SetVolume(GameConstants::SoundVolume());
}

// The volume is applied before subscribing, which picks up changes made while this was disabled.
void AudioSourceVolumeSetter::OnEnable() {
    if (isMusic) {
        UpdateMusicVolume();
        GameConstants::OnMusicVolumeUpdate().Subscribe(this, &AudioSourceVolumeSetter::UpdateMusicVolume);
    } else {
        UpdateSoundVolume();
        GameConstants::OnSoundVolumeUpdate().Subscribe(this, &AudioSourceVolumeSetter::UpdateSoundVolume);
    }
}

// Uses isMusic to find the event again, so the flag must not change while enabled, or the earlier
// subscription would remain.
void AudioSourceVolumeSetter::OnDisable() {
    if (isMusic) GameConstants::OnMusicVolumeUpdate().Unsubscribe(this, &AudioSourceVolumeSetter::UpdateMusicVolume);
    else GameConstants::OnSoundVolumeUpdate().Unsubscribe(this, &AudioSourceVolumeSetter::UpdateSoundVolume);
}

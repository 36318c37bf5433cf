#include "game/blocks/AudioTrigger.h"

#include "engine/core/Log.h"

void AudioTrigger::Bind(engine::ClassBuilder<AudioTrigger>& b) {
    b.Field("audioType", &AudioTrigger::audioType)
        .Field("isMusic", &AudioTrigger::isMusic)
        .Field("revertOnDisable", &AudioTrigger::revertOnDisable)
        .Handler("Listener_PlaySFXAudio", &AudioTrigger::Listener_PlaySFXAudio)
        .Handler("Listener_PlayBGAudio", &AudioTrigger::Listener_PlayBGAudio);
}

engine::Ref<AudioPlayer> AudioTrigger::Player() const {
    engine::Ref<AudioPlayer> player = AudioPlayer::Instance();
    if (!player) engine::Log::Error("No AudioPlayer in the loaded scenes to play " + engine::EnumName(audioType) + ".", this);
    return player;
}

void AudioTrigger::OnEnable() {
    auto player = Player();
    if (!player) return;
    if (isMusic) {
        // Read before the request below changes it.
        if (revertOnDisable) lastAudioType = player->CrrBGAudioType();
        player->PlayBGAudio(audioType);
    } else {
        player->PlaySFXAudio(audioType);
    }
}

void AudioTrigger::OnDisable() {
    if (!isMusic || !revertOnDisable) return;
    // When a scene is unloaded its player may be gone before this trigger:
    // there is no music left to restore, and nothing worth an error line.
    if (IsPendingDestroy() && !AudioPlayer::Instance()) return;
    if (auto player = Player()) player->PlayBGAudio(lastAudioType);
}

void AudioTrigger::Listener_PlaySFXAudio() {
    if (auto player = Player()) player->PlaySFXAudio(audioType);
}

void AudioTrigger::Listener_PlayBGAudio() {
    if (auto player = Player()) player->PlayBGAudio(audioType);
}

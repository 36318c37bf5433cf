#include "game/blocks/AudioPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/World.h"

void AudioPlayer::Bind(engine::ClassBuilder<AudioPlayer>& b) {
    b.Field("audiosData", &AudioPlayer::audiosData)
        .Field("SFX_audioSource", &AudioPlayer::SFX_audioSource)
        .Field("BG_AudioSource", &AudioPlayer::BG_AudioSource)
        .Handler("PlaySFXAudio", &AudioPlayer::PlaySFXAudio)
        .Handler("PlayBGAudio", &AudioPlayer::PlayBGAudio);
}

engine::Ref<AudioPlayer> AudioPlayer::Instance() {
    return engine::SceneInstance<AudioPlayer>::Get();
}

// A player registers when it starts, not when it is created.
void AudioPlayer::Start() {
    engine::SceneInstance<AudioPlayer>::Register(*this);
}

bool AudioPlayer::EnsureMap() {
    // An empty map counts as not built, so an empty table is read again each time.
    if (audioKeyValueMap && !audioKeyValueMap->empty()) return true;
    audioKeyValueMap.emplace();
    for (const auto& row : audiosData) {
        if (!audioKeyValueMap->emplace(row.audioType, row.audioClip).second) {
            // The rows before the repeated one stay and serve every later request.
            engine::Log::Error("The sound table lists " + engine::EnumName(row.audioType) + " more than once.", this);
            return false;
        }
    }
    return true;
}

const AudioPlayer::AudioMap& AudioPlayer::AudioKeyValueMap() {
    EnsureMap();
    return *audioKeyValueMap;
}

bool AudioPlayer::FindClip(AudioType type, std::shared_ptr<engine::AudioClip>& clip) {
    if (!EnsureMap()) return false;
    auto it = audioKeyValueMap->find(type);
    if (it == audioKeyValueMap->end()) {
        engine::Log::Error("The sound table has no row for " + engine::EnumName(type) + ".", this);
        return false;
    }
    clip = it->second;
    return true;
}

void AudioPlayer::PlaySFXAudio(AudioType type) {
    std::shared_ptr<engine::AudioClip> clip;
    if (!FindClip(type, clip)) return;
    SFX_audioSource->PlayOneShot(clip);
}

void AudioPlayer::PlayBGAudio(AudioType type) {
    crrBGAudioType = type;
    // The lookup comes first, so None needs its own row like any music type.
    std::shared_ptr<engine::AudioClip> clip;
    if (!FindClip(type, clip)) return;
    if (clip == BG_AudioSource->Clip() && BG_AudioSource->IsPlaying()) return;  // carry on, no restart
    if (type == AudioType::None) {
        BG_AudioSource->Stop();
        return;
    }
    BG_AudioSource->SetClip(clip);
    BG_AudioSource->Play();
}

void AudioPlayer::PlayButtonClick() {
    if (engine::Ref<AudioPlayer> audio = Instance()) audio->PlaySFXAudio(AudioType::BtnClick);
}

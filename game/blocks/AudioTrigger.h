#pragma once

#include "game/blocks/AudioPlayer.h"

#include "engine/core/Component.h"

// Asks the scene's audio player for a sound from the scene data: when its
// object is enabled, or through its bindable calls. A reverting music trigger
// puts the earlier music back when it is disabled.
class AudioTrigger : public engine::Component {
    ENGINE_COMPONENT(AudioTrigger, engine::Component)

public:
    static void Bind(engine::ClassBuilder<AudioTrigger>& b);

    void Listener_PlaySFXAudio();
    // Requests the type as music without remembering the current one.
    void Listener_PlayBGAudio();

    AudioPlayer::AudioType audioType = AudioPlayer::AudioType::BtnClick;
    bool isMusic = false;
    bool revertOnDisable = false;
    AudioPlayer::AudioType lastAudioType = AudioPlayer::AudioType::BtnClick;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The player, or none after an error line.
    engine::Ref<AudioPlayer> Player() const;
};

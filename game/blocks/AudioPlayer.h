#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

// The scene's one player of requested sounds: effects overlap as one-shots on
// one source, the music swaps the clip of another. Callers ask by type and
// never hold clips themselves.
class AudioPlayer : public engine::Component {
    ENGINE_COMPONENT(AudioPlayer, engine::Component)

public:
    enum class AudioType : int {
        BtnClick = 0,
        Boing = 1,
        Slurp = 2,
        ThrowBomb = 3,
        Explosion = 4,
        MiniGameBG = 5,
        ChickenThrow = 6,
        None = 7,
        MenuSound = 8,
        MagicPoof = 9,
        BossLevelBG = 10,
    };

    // One row of the sound table; the clip may be none (the None row's is).
    struct AudioData {
        AudioType audioType = AudioType::BtnClick;
        std::shared_ptr<engine::AudioClip> audioClip;

        template <class V>
        void Visit(V& v) {
            v("audioType", audioType);
            v("audioClip", audioClip);
        }
    };

    using AudioMap = std::map<AudioType, std::shared_ptr<engine::AudioClip>>;

    static void Bind(engine::ClassBuilder<AudioPlayer>& b);

    // The registered player while it exists, else the first one in the loaded
    // scenes (registered from then on); none when no scene has one.
    static engine::Ref<AudioPlayer> Instance();
    // The button click through the scene's player, when there is one.
    static void PlayButtonClick();

    void PlaySFXAudio(AudioType type);
    void PlayBGAudio(AudioType type);

    AudioType CrrBGAudioType() const { return crrBGAudioType; }
    // Built from the table on the first request and kept while it holds an entry.
    const AudioMap& AudioKeyValueMap();

    std::vector<AudioData> audiosData;
    engine::Ref<engine::AudioSource> SFX_audioSource;
    engine::Ref<engine::AudioSource> BG_AudioSource;

protected:
    void Start() override;

private:
    // Builds the map when due; false when the build met a repeated type.
    bool EnsureMap();
    // The clip of `type`; false (and an error line) when the request must stop.
    bool FindClip(AudioType type, std::shared_ptr<engine::AudioClip>& clip);

    std::optional<AudioMap> audioKeyValueMap;
    AudioType crrBGAudioType = AudioType::BtnClick;
};

ENGINE_ENUM_NAMES(AudioPlayer::AudioType, {AudioPlayer::AudioType::BtnClick, "BtnClick"},
                  {AudioPlayer::AudioType::Boing, "Boing"}, {AudioPlayer::AudioType::Slurp, "Slurp"},
                  {AudioPlayer::AudioType::ThrowBomb, "ThrowBomb"},
                  {AudioPlayer::AudioType::Explosion, "Explosion"},
                  {AudioPlayer::AudioType::MiniGameBG, "MiniGameBG"},
                  {AudioPlayer::AudioType::ChickenThrow, "ChickenThrow"}, {AudioPlayer::AudioType::None, "None"},
                  {AudioPlayer::AudioType::MenuSound, "MenuSound"},
                  {AudioPlayer::AudioType::MagicPoof, "MagicPoof"},
                  {AudioPlayer::AudioType::BossLevelBG, "BossLevelBG"})

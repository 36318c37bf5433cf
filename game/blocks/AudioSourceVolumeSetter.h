#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

// Keeps audio sources at the stored music or sound volume, following the
// settings store's change events while enabled.
class AudioSourceVolumeSetter : public engine::Component {
    ENGINE_COMPONENT(AudioSourceVolumeSetter, engine::Component)

public:
    static void Bind(engine::ClassBuilder<AudioSourceVolumeSetter>& b);

    bool isMusic = false;
    // When empty, the sources on this object, collected on the first update and kept.
    std::vector<engine::Ref<engine::AudioSource>> audioSources;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateMusicVolume();
    void UpdateSoundVolume();
    void CollectSources();
};

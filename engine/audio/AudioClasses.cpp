/*
 * Hands the source and listener classes to the class registry and routes each "clips" entry to
 * AudioClip::Load when it is read.
 */
#include "engine/audio/AudioClasses.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

void RegisterAudioClasses() {
    ClassRegistry::Register<AudioSource>();
    ClassRegistry::Register<AudioListener>();
    AssetCatalogue::RegisterKind("clips", &AudioClip::Load);
}

}  // namespace engine

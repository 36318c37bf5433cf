#include "engine/audio/AudioClasses.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

void RegisterAudioClasses() {
    ClassRegistry::Register<AudioSource>();
    AssetCatalogue::RegisterKind("clips", &AudioClip::Load);
}

}  // namespace engine

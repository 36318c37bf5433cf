#include "game/GameClasses.h"

#include "engine/core/CoreClasses.h"
#include "engine/audio/AudioClasses.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiClasses.h"
#include "game/blocks/AudioPlayer.h"
#include "game/blocks/AudioSourceVolumeSetter.h"
#include "game/blocks/AudioTrigger.h"
#include "game/flow/DontDestoryOnLoad.h"
#include "game/flow/InitialSceneLoader.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/TextChanger.h"

void RegisterGameClasses() {
    engine::RegisterCoreClasses();
    engine::RegisterUiClasses();
    engine::RegisterAudioClasses();

    using engine::ClassRegistry;
    // flow
    ClassRegistry::Register<LoadingScreen>();
    ClassRegistry::Register<InitialSceneLoader>();
    ClassRegistry::Register<DontDestoryOnLoad>();
    ClassRegistry::Register<TextChanger>();
    // blocks
    ClassRegistry::Register<AudioPlayer>();
    ClassRegistry::Register<AudioTrigger>();
    ClassRegistry::Register<AudioSourceVolumeSetter>();
}

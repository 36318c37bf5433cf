#include "game/GameClasses.h"

#include "engine/core/CoreClasses.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiClasses.h"
#include "game/flow/DontDestoryOnLoad.h"
#include "game/flow/InitialSceneLoader.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/TextChanger.h"

void RegisterGameClasses() {
    engine::RegisterCoreClasses();
    engine::RegisterUiClasses();

    using engine::ClassRegistry;
    // flow
    ClassRegistry::Register<LoadingScreen>();
    ClassRegistry::Register<InitialSceneLoader>();
    ClassRegistry::Register<DontDestoryOnLoad>();
    ClassRegistry::Register<TextChanger>();
}

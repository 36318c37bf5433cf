#include "game/flow/FlowClasses.h"

#include "engine/core/Reflection.h"
#include "game/flow/DontDestoryOnLoad.h"
#include "game/flow/InitialSceneLoader.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/TextChanger.h"
#include "game/flow/GameManager.h"

void RegisterFlowClasses() {
    engine::ClassRegistry::Register<LoadingScreen>();
    engine::ClassRegistry::Register<InitialSceneLoader>();
    engine::ClassRegistry::Register<DontDestoryOnLoad>();
    engine::ClassRegistry::Register<TextChanger>();
    engine::ClassRegistry::Register<GameManager>();
}

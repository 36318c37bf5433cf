/*
 * Puts the flow components into the engine's class registry, one Register call per class. The
 * function holds no state of its own, so a repeated call goes through the same registrations
 * again. A further component needs its header included and a line of its own in the function.
 */
#include "game/flow/FlowClasses.h"

#include "engine/core/Reflection.h"
#include "game/flow/DontDestoryOnLoad.h"
#include "game/flow/InitialSceneLoader.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/PlayHub.h"
#include "game/flow/TextChanger.h"
#include "game/flow/Toast.h"
#include "game/flow/ToastsManager.h"
#include "game/flow/AdjustQualitySettings.h"
#include "game/flow/QualityObject.h"
#include "game/flow/Starter.h"
#include "game/flow/lOW_END.h"

void RegisterFlowClasses() {
    engine::ClassRegistry::Register<LoadingScreen>();
    engine::ClassRegistry::Register<InitialSceneLoader>();
    engine::ClassRegistry::Register<DontDestoryOnLoad>();
    engine::ClassRegistry::Register<TextChanger>();
    engine::ClassRegistry::Register<Toast>();
    engine::ClassRegistry::Register<ToastsManager>();
    engine::ClassRegistry::Register<Starter>();
    engine::ClassRegistry::Register<PlayHub>();
    engine::ClassRegistry::Register<AdjustQualitySettings>();
    engine::ClassRegistry::Register<lOW_END>();
    engine::ClassRegistry::Register<QualityObject>();
}

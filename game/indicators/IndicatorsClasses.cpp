/*
 * Enters the indicator components in the engine's class registry, from one call.
 */
#include "game/indicators/IndicatorsClasses.h"

#include "engine/core/Reflection.h"
#include "game/indicators/UITarget.h"
#include "game/indicators/UITargetObject.h"
#include "game/indicators/UITargetsOperator.h"

void RegisterIndicatorsClasses() {
    engine::ClassRegistry::Register<UITarget>();
    engine::ClassRegistry::Register<UITargetObject>();
    engine::ClassRegistry::Register<UITargetsOperator>();
}

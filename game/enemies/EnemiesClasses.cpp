#include "game/enemies/EnemiesClasses.h"

#include "engine/core/Reflection.h"
#include "game/enemies/CompanionAI.h"
#include "game/enemies/SuckObject.h"

void RegisterEnemiesClasses() {
    engine::ClassRegistry::Register<SuckObject>();
    engine::ClassRegistry::Register<CompanionAI>();
}

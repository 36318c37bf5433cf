#include "game/enemies/EnemiesClasses.h"

#include "engine/core/Reflection.h"
#include "game/enemies/LichBossController.h"
#include "game/enemies/ObjectThrower.h"
#include "game/enemies/Throwable.h"
#include "game/enemies/SuckObject.h"

void RegisterEnemiesClasses() {
    engine::ClassRegistry::Register<SuckObject>();
    engine::ClassRegistry::Register<LichBossController>();
    engine::ClassRegistry::Register<Throwable>();
    engine::ClassRegistry::Register<ObjectThrower>();
}

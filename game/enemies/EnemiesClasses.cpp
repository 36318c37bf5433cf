/*
 * Hands the enemy component classes to the engine's class registry in a single call.
 */
#include "game/enemies/EnemiesClasses.h"

#include "engine/core/Reflection.h"
#include "game/enemies/FadeLineRenderer.h"
#include "game/enemies/MakeEnemySuckable.h"
#include "game/enemies/MoveAwayAgent.h"
#include "game/enemies/Observer.h"
#include "game/enemies/RandomNavMeshAgent.h"
#include "game/enemies/SetUpRadarForEnemy.h"
#include "game/enemies/LichBossController.h"
#include "game/enemies/ObjectThrower.h"
#include "game/enemies/Throwable.h"
#include "game/enemies/CompanionAI.h"
#include "game/enemies/SuckerCounterController.h"
#include "game/enemies/WaypointPatrol.h"

// Register takes the class as a template argument, so each class listed here has its header
// included above. EnemyMover, which holds what the movers share, has no line of its own. The debug
// label, the radar and the other engine types these components use are not registered here either.
void RegisterEnemiesClasses() {
    engine::ClassRegistry::Register<WaypointPatrol>();
    engine::ClassRegistry::Register<RandomNavMeshAgent>();
    engine::ClassRegistry::Register<Observer>();
    engine::ClassRegistry::Register<SetUpRadarForEnemy>();
    engine::ClassRegistry::Register<MoveAwayAgent>();
    engine::ClassRegistry::Register<MakeEnemySuckable>();
    engine::ClassRegistry::Register<SuckerCounterController>();
    engine::ClassRegistry::Register<FadeLineRenderer>();
    engine::ClassRegistry::Register<LichBossController>();
    engine::ClassRegistry::Register<Throwable>();
    engine::ClassRegistry::Register<ObjectThrower>();
    engine::ClassRegistry::Register<CompanionAI>();
}

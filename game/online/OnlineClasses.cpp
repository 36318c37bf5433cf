/*
 * Registers the online component types with the engine's class registry, among them the
 * leaderboard client and the services initializer.
 */
#include "game/online/OnlineClasses.h"

#include "engine/core/Reflection.h"
#include "game/online/LeaderboardsSample.h"
#include "game/online/RemoteConfigManager.h"
#include "game/online/VelaServicesInitializer.h"
#include "game/online/VersionChecker.h"
#include "game/online/WebRequestExample.h"
#include "game/online/internet_Check.h"

void RegisterOnlineClasses() {
    // The list is explicit: a new online component needs its own line here and its include above.
    engine::ClassRegistry::Register<VersionChecker>();
    engine::ClassRegistry::Register<internet_Check>();
    engine::ClassRegistry::Register<WebRequestExample>();
    engine::ClassRegistry::Register<LeaderboardsSample>();
    engine::ClassRegistry::Register<RemoteConfigManager>();
    engine::ClassRegistry::Register<VelaServicesInitializer>();
}

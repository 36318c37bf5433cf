#include "game/GameClasses.h"

#include "engine/core/CoreClasses.h"
#include "engine/core/Reflection.h"

void RegisterGameClasses() {
    engine::RegisterCoreClasses();
}

#include "game/player/PlayerClasses.h"

#include "engine/core/Reflection.h"
#include "game/player/GamePlayCameraHolder.h"

void RegisterPlayerClasses() {
    engine::ClassRegistry::Register<GamePlayCameraHolder>();
}

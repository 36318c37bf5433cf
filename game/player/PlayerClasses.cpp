#include "game/player/PlayerClasses.h"

#include "engine/core/Reflection.h"
#include "game/player/GamePlayCameraHolder.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerMovement.h"
#include "game/player/UIInputMapper.h"

void RegisterPlayerClasses() {
    engine::ClassRegistry::Register<GamePlayCameraHolder>();
    engine::ClassRegistry::Register<Joystick>();
    engine::ClassRegistry::Register<UIInputMapper>();
    engine::ClassRegistry::Register<PlayerMovement>();
}

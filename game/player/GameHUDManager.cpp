/*
 * Binds the movement stick and the two drag areas to scene data by name.
 */
#include "game/player/GameHUDManager.h"

void GameHUDManager::Bind(engine::ClassBuilder<GameHUDManager>& b) {
    b.Field("joystick", &GameHUDManager::joystick)
        .Field("cameraInput", &GameHUDManager::cameraInput)
        .Field("aimInput", &GameHUDManager::aimInput);
}

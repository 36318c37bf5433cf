/*
 * Sets the movement stick's object active or inactive from needJoyStick at each enable, reaching
 * it through the player hub. If the hub, its controls or the stick is missing, nothing changes.
 */
#include "game/player/GamePlayHudOverride.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerHub.h"

void GamePlayHudOverride::Bind(engine::ClassBuilder<GamePlayHudOverride>& b) {
    b.Field("needJoyStick", &GamePlayHudOverride::needJoyStick);
}

void GamePlayHudOverride::OnEnable() {
    engine::Ref<PlayerHub> hub = PlayerHub::Instance();
    GameHUDManager* controls = hub ? hub->ControllerHud().Get() : nullptr;
    if (::Joystick* stick = controls ? controls->Joystick().Get() : nullptr)
        stick->gameObject()->SetActive(needJoyStick);
}

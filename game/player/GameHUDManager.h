#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/Joystick.h"
#include "game/player/UIInputMapper.h"

// The touch controls of a play scene: the movement stick and the two drag
// areas, one to look around and one to aim.
class GameHUDManager : public engine::Component {
    ENGINE_COMPONENT(GameHUDManager, engine::Component)

public:
    static void Bind(engine::ClassBuilder<GameHUDManager>& b);

    engine::Ref<::Joystick> Joystick() const { return joystick; }
    engine::Ref<::UIInputMapper> CameraInput() const { return cameraInput; }
    engine::Ref<::UIInputMapper> AimInput() const { return aimInput; }

    engine::Ref<::Joystick> joystick;
    engine::Ref<::UIInputMapper> cameraInput;
    engine::Ref<::UIInputMapper> aimInput;
};

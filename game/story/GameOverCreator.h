#pragma once

#include "engine/core/Component.h"

// Fails the running objective; bound to a death or a mini-game's time-out.
class GameOverCreator : public engine::Component {
    ENGINE_COMPONENT(GameOverCreator, engine::Component)

public:
    static void Bind(engine::ClassBuilder<GameOverCreator>& b);

    void Listener_GameOver();
};

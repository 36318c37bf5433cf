#pragma once

#include "engine/core/Component.h"

// The play scene's end-of-play handler. The hub only holds it so far; the
// end-of-play work fills this class in.
class GameEnding : public engine::Component {
    ENGINE_COMPONENT(GameEnding, engine::Component)
};

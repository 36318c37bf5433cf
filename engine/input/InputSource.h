#pragma once

namespace engine {

class InputSystem;

// Where the player's input comes from. The input system asks its source
// once per frame to bring the state up to date (axes, buttons, the pointer,
// typed text, focus), at the world's real time since start-up.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Feed(InputSystem& input, double realTimeSeconds) = 0;
};

}  // namespace engine

#pragma once

#include "engine/core/Serial.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class InputSystem;

// Writes down what the player did as an input script: every step the input
// system applies, from any source, at its time, and the time step of every
// frame, so that the script replays the run (same seed, same frames) to the
// same log. The recorder may outlive the world it listens to.
class InputRecorder {
public:
    InputRecorder();
    // Listens to the input system from now on, in place of any listener it had.
    void Listen(InputSystem& input);
    // The time step of a frame just played, as the world was stepped.
    void Frame(double dtSeconds);

    // {"steps": [...], "frames": [...]}, the shape ScriptedInputSource reads.
    Json Script() const;
    // Writes the script to a file through a temporary beside it, so a run
    // that fails to save leaves any earlier recording whole. False, with
    // `error` saying why, when it cannot.
    bool Save(const std::filesystem::path& path, std::string& error) const;

private:
    struct Tape;
    std::shared_ptr<Tape> tape_;
};

}  // namespace engine

#pragma once

namespace engine {

// Registers the classes and asset kinds of every engine folder, each from its
// own list. The program and the test fixtures call it before the game's
// registration. Safe to call more than once.
void RegisterEngineClasses();

}  // namespace engine

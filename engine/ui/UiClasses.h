#pragma once

namespace engine {

// Registers the user-interface component classes and the "sprites" asset kind.
void RegisterUiClasses();

}  // namespace engine

#pragma once

namespace engine {

// Registers the user-interface component classes and asset kinds.
void RegisterUiClasses();

}  // namespace engine

#pragma once

namespace engine {

// Registers the navigation components. Safe to call more than once.
void RegisterNavClasses();

}  // namespace engine

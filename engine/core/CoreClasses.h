#pragma once

namespace engine {

// Registers the core's component classes and asset kinds (curves). Safe to
// call more than once.
void RegisterCoreClasses();

}  // namespace engine

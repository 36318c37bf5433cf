#pragma once

// Registers the components of game/flow/: the loading screen, the first-scene
// loader and their helpers. Safe to call more than once.
void RegisterFlowClasses();

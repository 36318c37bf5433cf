#pragma once

// Registers the components of game/player/: the player, its input and the
// cameras. Safe to call more than once.
void RegisterPlayerClasses();

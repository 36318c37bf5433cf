#pragma once

// Registers the components of game/blocks/ (music and sound effects, event
// relays, the projectile and the spawner) and their state behaviours. Safe to
// call more than once.
void RegisterBlocksClasses();

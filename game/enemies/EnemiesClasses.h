#pragma once

// Registers the components of game/enemies/ built so far. Safe to call more
// than once.
void RegisterEnemiesClasses();

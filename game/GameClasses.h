#pragma once

// Registers every class that scene data may name: the engine's folders first,
// then the game's components. Safe to call more than once.
void RegisterGameClasses();

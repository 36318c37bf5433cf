#pragma once

// Registers every class of the game that scene data may name, each folder
// from its own list. Call engine::RegisterEngineClasses() first. Safe to call
// more than once.
void RegisterGameClasses();

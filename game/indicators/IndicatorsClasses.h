#pragma once

// Registers the components of game/indicators/. Safe to call more than once.
void RegisterIndicatorsClasses();

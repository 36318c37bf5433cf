#pragma once

// Registers the components of game/play/: the play scene's hub. Safe to call
// more than once.
void RegisterPlayClasses();

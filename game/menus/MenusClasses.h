#pragma once

// Registers the components of game/menus/: the screen registry, the screens,
// the header bar, toasts and widgets. Safe to call more than once.
void RegisterMenusClasses();

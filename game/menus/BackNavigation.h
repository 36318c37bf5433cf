#pragma once

#include "game/menus/MenuType.h"

namespace MenuSystem {

class Menu;
class MenuManager;

// Where a screen's back action goes: the type of the registry's previous
// screen. When that is none, destroyed or the screen itself (nowhere to go
// back to), it is Home where the registry has a home screen or its
// template, else Pause, with a warning naming the screen.
MenuType BackTarget(const MenuManager& registry, const Menu& self);
// Closes `self` and opens its back target, through the scene's registry.
void GoBack(Menu& self);

}  // namespace MenuSystem

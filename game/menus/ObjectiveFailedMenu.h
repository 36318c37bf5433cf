#pragma once

#include "game/menus/Menu.h"

// The screen after the hero was caught. Only the flag the objectives read is
// here so far; the objective screens fill this class in.
class ObjectiveFailedMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(ObjectiveFailedMenu, MenuSystem::Menu)

public:
    // The skip reward is completing the objective: its completion closes this screen.
    static inline bool hasSkipped = false;
};

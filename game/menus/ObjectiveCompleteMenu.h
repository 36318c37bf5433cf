#pragma once

#include "game/menus/Menu.h"

// The screen after an objective is done. Only the flag the objectives set is
// here so far; the objective screens fill this class in.
class ObjectiveCompleteMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(ObjectiveCompleteMenu, MenuSystem::Menu)

public:
    // A rewarded ad was watched on the way here: the next button shows no interstitial.
    static inline bool hasWatchedRewarded = false;
};

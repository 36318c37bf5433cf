#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/menus/Menu.h"

// The screen after an objective is done. Next starts the following
// objective (after an interstitial, unless a rewarded ad was watched on the
// way here); the check-point button check-points the next objective for a
// rewarded ad; the skins button leads to the customization screen.
class ObjectiveCompleteMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(ObjectiveCompleteMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<ObjectiveCompleteMenu>& b);

    // A rewarded ad was watched on the way here: the next button shows no
    // interstitial. Cleared at every opening of this screen; the objectives
    // set it after a skip, the check-point reward sets it here.
    static inline bool hasWatchedRewarded = false;

    void Listener_NextBtn();
    void Listener_RW_CheckPoint();
    // The check-point ad's reward: the next objective is check-pointed.
    void SetUpCheckPoint();
    void Listener_SkinsBtn();

    engine::Ref<engine::GameObject> saveCP_Btn;

protected:
    void OnMenuOpen() override;
    void OnMenuClose() override {}
};

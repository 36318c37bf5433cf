#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/menus/Menu.h"

#include <string>

class Objective;

// The screen after the hero was caught: continue reloads the chapter (play
// resumes at the last check-point), skip completes the objective for a
// rewarded ad (not a mini-game's), home goes back to the home scene.
class ObjectiveFailedMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(ObjectiveFailedMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<ObjectiveFailedMenu>& b);

    // The running objective is being completed by the skip reward: its
    // completion opens the complete screen in place of this one. Set only
    // while a live objective is marked completed that way; the objectives
    // clear it once they handled that completion, and every new play scene's
    // hub clears one left over.
    static inline bool hasSkipped = false;

    void Listener_ContinueBtn();
    void Listener_SkipBtn();
    // The skip ad's reward: the running objective counts as completed.
    void SkipLevel();
    void Listener_HomeBtn();

    // The road home from any screen: the home scene through the loading
    // screen, 1 s before and after, clock progress, fade, and the time scale
    // back to 1 once it has loaded. False, with an error line about
    // `context`, when there is no loading screen.
    static bool OpenHomeScene(const engine::Object* context);

    engine::Ref<engine::GameObject> skipBtn;

protected:
    void OnMenuOpen() override;

private:
    // The running objective's live copy; none when there is none (or it is
    // on its way out).
    static Objective* CurrentObjective();
};

#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/menus/FillBar.h"
#include "game/menus/Menu.h"

class Objective;

// The in-play screen. Only the labels the counters and timers bind to are
// here so far; the HUD work fills the rest of the screen in.
class HUDMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(HUDMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<HUDMenu>& b);

    engine::Ref<engine::Text> TimerText() const { return timerText; }
    void SetTimerText(engine::Ref<engine::Text> value) { timerText = std::move(value); }
    engine::Ref<engine::Text> ScoreText() const { return scoreText; }
    void SetScoreText(engine::Ref<engine::Text> value) { scoreText = std::move(value); }
    engine::Ref<FillBar> BossHealthBar() const { return bossHealthBar; }
    engine::Ref<FillBar> PlayerHealthBar() const { return playerHealthBar; }

    // Fills the objective dialog; called by the objectives at each set-up.
    void SetUpUI(Objective* /*objective*/) {}

    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<FillBar> bossHealthBar;
    engine::Ref<FillBar> playerHealthBar;
};

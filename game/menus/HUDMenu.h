#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/blocks/FillBar.h"
#include "game/flow/PlayEvents.h"
#include "game/menus/Menu.h"

class Objective;

// The in-play screen: the running objective's dialog, the score and timer
// labels, the hero's and the boss's health bars, the navigation button (a
// rewarded ad switches the path to the target on), the pause button, and the
// switch between the normal (vacuum) mode and the shooter mode.
class HUDMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(HUDMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<HUDMenu>& b);

    engine::Ref<::FillBar> BossHealthBar() const { return bossHealthBar; }
    engine::Ref<::FillBar> PlayerHealthBar() const { return playerHealthBar; }
    engine::Ref<engine::GameObject> ShooterPanel() const { return shooterPanel; }
    engine::Ref<engine::GameObject> NormalPanel() const { return normalPanel; }
    engine::Ref<engine::Button> ShootBtn() const { return shootBtn; }
    engine::Ref<engine::Button> ShooterBtn() const { return shooterBtn; }
    engine::Ref<engine::Text> TimerText() const { return timerText; }
    void SetTimerText(engine::Ref<engine::Text> value) { timerText = std::move(value); }
    engine::Ref<engine::Text> ScoreText() const { return scoreText; }
    void SetScoreText(engine::Ref<engine::Text> value) { scoreText = std::move(value); }

    // Fills and shows the objective dialog; the objectives call it right
    // after they open the HUD.
    void SetUpUI(const Objective& objective);

    void Listener_LeftBtn();
    void Listener_WatchAdForNavigation();
    void Listener_OnShooterBtn();
    void Listener_OnCloseShooterPanel();
    void Listener_ObjectiveDialogClick();
    void Listener_ObjectiveDisplayBtn();

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::GameObject> objectiveDialog;
    engine::Ref<engine::GameObject> objectiveDisplayBtn;
    engine::Ref<engine::GameObject> navigationBtn;
    engine::Ref<::FillBar> bossHealthBar;
    engine::Ref<::FillBar> playerHealthBar;
    engine::Ref<engine::Button> shootBtn;
    engine::Ref<engine::Button> shooterBtn;
    engine::Ref<engine::GameObject> shooterPanel;
    engine::Ref<engine::GameObject> normalPanel;

protected:
    void Awake() override;
    void OnMenuOpen() override;

private:
    // True: shooter mode (shooter, shooter panel, aim area); false: normal
    // mode (vacuum, normal panel, stick and camera-look area).
    void EnableShooter(bool enable);
    // The reward of the navigation ad: the path to the target is drawn.
    void EnableNavigation();
    static void ShowHealth(::FillBar* bar, const PlayEvents::Health& health);
    // The count-down on the timer label: white above 10 s, red from there.
    void ShowTime(const PlayEvents::Countdown& countdown);
    // The fire button: heard by the shooter while it is set up.
    void RaiseShoot();
};

/*
 * Turns play events into what the player sees on the HUD, and button presses into actions. Awake
 * subscribes the health bars, score, timer and shooter button to PlayEvents, so whoever raises an
 * event needs no reference to this screen. OnMenuOpen sets the buttons' starting state, SetUpUI
 * shows an objective, and EnableShooter swaps the player's tools, the panels and the input
 * controls together. Widgets that are not set are skipped, so a HUD lacking some of them still
 * runs the rest.
 */
#include "game/menus/HUDMenu.h"

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/World.h"
#include "engine/ui/TextUtility.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/RewardedAd.h"
#include "game/blocks/AudioPlayer.h"
#include "game/enemies/LichBossController.h"
#include "game/player/SuckObject.h"
#include "game/story/StoryHub.h"
#include "game/menus/MenuManager.h"
#include "game/flow/ToastsManager.h"
#include "game/player/PlayerInventory.h"
#include "game/story/Objective.h"

namespace {

// Accepts null, so callers can pass the result of Get() without a check of their own.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Switches the object that carries the component, not the component alone.
void SetActive(const engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

}  // namespace

void HUDMenu::Bind(engine::ClassBuilder<HUDMenu>& b) {
    b.Field("titleText", &HUDMenu::titleText)
        .Field("descriptionText", &HUDMenu::descriptionText)
        .Field("timerText", &HUDMenu::timerText)
        .Field("scoreText", &HUDMenu::scoreText)
        .Field("iconImage", &HUDMenu::iconImage)
        .Field("objectiveDialog", &HUDMenu::objectiveDialog)
        .Field("objectiveDisplayBtn", &HUDMenu::objectiveDisplayBtn)
        .Field("navigationBtn", &HUDMenu::navigationBtn)
        .Field("bossHealthBar", &HUDMenu::bossHealthBar)
        .Field("playerHealthBar", &HUDMenu::playerHealthBar)
        .Field("shootBtn", &HUDMenu::shootBtn)
        .Field("shooterBtn", &HUDMenu::shooterBtn)
        .Field("shooterPanel", &HUDMenu::shooterPanel)
        .Field("normalPanel", &HUDMenu::normalPanel)
        .Handler("Listener_LeftBtn", &HUDMenu::Listener_LeftBtn)
        .Handler("Listener_WatchAdForNavigation", &HUDMenu::Listener_WatchAdForNavigation)
        .Handler("Listener_OnShooterBtn", &HUDMenu::Listener_OnShooterBtn)
        .Handler("Listener_OnCloseShooterPanel", &HUDMenu::Listener_OnCloseShooterPanel)
        .Handler("Listener_ObjectiveDialogClick", &HUDMenu::Listener_ObjectiveDialogClick)
        .Handler("Listener_ObjectiveDisplayBtn", &HUDMenu::Listener_ObjectiveDisplayBtn);
}

void HUDMenu::Awake() {
    // The bars, labels and the shooter follow the play events from the moment
    // the HUD exists.
    PlayEvents& events = PlayEvents::Current();
    events.healthChanged.Subscribe(
        this, [this](PlayEvents::Health h) { ShowHealth(playerHealthBar.Get(), h); }, this);
    events.bossHealthChanged.Subscribe(
        this, [this](PlayEvents::Health h) { ShowHealth(bossHealthBar.Get(), h); }, this);
    events.scoreShown.Subscribe(this, [this](bool shown) { SetActive(scoreText.Get(), shown); }, this);
    events.scoreChanged.Subscribe(
        this,
        [this](long long shown) {
            // A double holds whole numbers exactly up to 2^53, so the conversion loses nothing for
            // scores below that.
            if (engine::Text* label = scoreText.Get())
                label->SetText(engine::FormatWholeNumber(static_cast<double>(shown), 2));
        },
        this);
    events.timeShown.Subscribe(this, [this](bool shown) { SetActive(timerText.Get(), shown); }, this);
    events.timeChanged.Subscribe(this, [this](PlayEvents::Countdown c) { ShowTime(c); }, this);
    events.vacuumChargeChanged.Subscribe(
        this,
        [this](int charges) {
            // Running out of charges goes through the close button's handler, click sound
            // included, so the tools, panels and controls return to normal along with the hidden
            // button.
            SetActive(shooterBtn.Get(), charges > 0);
            if (charges <= 0) Listener_OnCloseShooterPanel();
        },
        this);
    events.shooterSwitched.Subscribe(
        this, [this](bool on) { SetActive((on ? shooterPanel : normalPanel).Get(), true); }, this);
    // The HUD fires nothing itself; the press is passed on as shootPressed to whoever subscribes.
    if (engine::Button* shoot = shootBtn.Get()) shoot->OnClick()->AddListener(this, &HUDMenu::RaiseShoot);
}

void HUDMenu::RaiseShoot() { PlayEvents::Current().shootPressed.Raise(); }

void HUDMenu::ShowTime(const PlayEvents::Countdown& countdown) {
    engine::Text* label = timerText.Get();
    if (!label) return;
    // A pulse on the label when seconds were added.
    if (countdown.added)
        if (auto* animator = label->GetComponent<engine::Animator>()) animator->SetTrigger("AddSeconds");
    label->SetText(engine::FormatWholeNumber(countdown.secondsLeft, 2));
    // Exactly 10 seconds is already red, while 10.5 is still white. The colour is set on each
    // call, so added time that lifts the countdown above 10 turns the label white again.
    label->SetColor(countdown.secondsLeft > 10.0f ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1));
}

void HUDMenu::ShowHealth(::FillBar* bar, const PlayEvents::Health& health) {
    if (!bar) return;
    // One event carries visibility and fill separately. A show value that is neither Show nor Hide
    // leaves the bar's visibility alone, and Hide returns before the fill, so a hidden bar keeps
    // its last amount.
    if (health.show == PlayEvents::Health::Show::Show) bar->gameObject()->SetActive(true);
    if (health.show == PlayEvents::Health::Show::Hide) {
        bar->gameObject()->SetActive(false);
        return;
    }
    // The pair is value, then maximum: 30 of 120 fills a quarter of a percentage bar, while a bar
    // set to numbers reads 30.
    if (health.fill) bar->SetFillAmount({health.current, health.max});
}

void HUDMenu::OnMenuOpen() {
    // Stays hidden until a vacuumChargeChanged event reports at least one charge.
    SetActive(shooterBtn.Get(), false);
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    if (engine::GameObject* nav = navigationBtn.Get()) {
        ::PathDrawer* path = hub ? hub->PathDrawer().Get() : nullptr;
        // The button offers to show the path, so it appears only when there is a path and it is
        // not active already.
        nav->SetActive(hub && path && !path->gameObject()->ActiveSelf());
    }
    SetActive(objectiveDisplayBtn.Get(), static_cast<bool>(hub));
    Menu::OnMenuOpen();
}

void HUDMenu::SetUpUI(const Objective& objective) {
    if (engine::Text* t = titleText.Get()) t->SetText(engine::ToUpperInvariant(objective.Title()));
    if (engine::Text* t = descriptionText.Get()) t->SetText(engine::ToUpperInvariant(objective.Description()));
    if (engine::Image* icon = iconImage.Get()) {
        icon->SetSprite(objective.Icon());
        // An objective without an icon hides the image instead of leaving an empty one in the
        // dialog.
        icon->gameObject()->SetActive(static_cast<bool>(objective.Icon()));
    }
    SetActive(objectiveDialog.Get(), true);
    // Whichever of this method and OnMenuOpen runs later decides the button; here the objective's
    // flag alone counts.
    SetActive(navigationBtn.Get(), objective.NeedViewPathBtn());
}

void HUDMenu::EnableShooter(bool enable) {
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    // The player's tools and the input controls are reached through the hub. Without one, just the
    // HUD's two panels are swapped.
    if (hub) {
        engine::GameObject* player = hub->Player().Get();
        if (PlayerInventory* inventory = player ? player->GetComponent<PlayerInventory>() : nullptr) {
            SetActive(inventory->Shooter().Get(), enable);
            SetActive(inventory->Sucker().Get(), !enable);
        }
    }
    SetActive(shooterPanel.Get(), enable);
    SetActive(normalPanel.Get(), !enable);
    if (GameHUDManager* controls = hub ? hub->ControllerHud().Get() : nullptr) {
        // Joystick and camera input give way to the aim input while the shooter is up, and come
        // back when it closes.
        SetActive(controls->Joystick().Get(), !enable);
        SetActive(controls->AimInput().Get(), enable);
        SetActive(controls->CameraInput().Get(), !enable);
    }
}

void HUDMenu::EnableNavigation() {
    // With the path active, OnMenuOpen keeps the button hidden on later openings too, until the
    // path is switched off again.
    if (engine::Ref<StoryHub> hub = StoryHub::Instance()) SetActive(hub->PathDrawer().Get(), true);
    SetActive(navigationBtn.Get(), false);
}


void HUDMenu::Listener_LeftBtn() {
    AudioPlayer::PlayButtonClick();
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance()) {
        registry->CloseMenu(MenuSystem::MenuType::HUD);
        registry->OpenMenu(MenuSystem::MenuType::Pause);
    }
}

void HUDMenu::Listener_WatchAdForNavigation() {
    AudioPlayer::PlayButtonClick();
    // The ad may finish after this screen or its scene is gone (a scene
    // change while the ad plays); that reward belongs to nobody and is dropped.
    RewardedAd::ShowFor(*this, [this] { EnableNavigation(); });
}

void HUDMenu::Listener_OnShooterBtn() {
    AudioPlayer::PlayButtonClick();
    EnableShooter(true);
}

void HUDMenu::Listener_OnCloseShooterPanel() {
    AudioPlayer::PlayButtonClick();
    EnableShooter(false);
}

void HUDMenu::Listener_ObjectiveDialogClick() {
    AudioPlayer::PlayButtonClick();
    SetActive(objectiveDisplayBtn.Get(), true);
    // The boss bar comes back only where a boss can be found, so a scene without one does not show
    // a stray bar. Listener_ObjectiveDisplayBtn hides it when the dialog is brought up again.
    SetActive(bossHealthBar.Get(), engine::FindFirstObjectOfType<LichBossController>() != nullptr);
}

void HUDMenu::Listener_ObjectiveDisplayBtn() {
    AudioPlayer::PlayButtonClick();
    SetActive(objectiveDialog.Get(), true);
    SetActive(bossHealthBar.Get(), false);
}

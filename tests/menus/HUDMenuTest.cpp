/*
 * Runs the in-game HUD against loaded scenes, covering its objective dialog, the rewarded ad that
 * draws the path, shooter mode and the boss bar. The tests call the HUD's listeners and then read
 * the widgets, the hub's path drawer, the audio events and the log. An ad request leaves its
 * reward callback in the ads unit's onAdSuccess, and a test runs it by hand, which allows a reward
 * to arrive late or not at all. The ads object survives scene loads, so tests that loop over cases
 * destroy it before the next one.
 */
#include "support/HudFixture.h"

#include "engine/audio/AudioDevice.h"
#include "engine/ui/Sprite.h"
#include "game/ads/AdsInitializer.h"
#include "game/enemies/LichBossController.h"
#include "game/player/SuckObject.h"
#include "game/flow/ToastsManager.h"
#include "game/story/Objective.h"

#include <functional>
#include <memory>
#include <string>

using engine::AudioDevice;
using engine::AudioEventKind;
using engine::LogLevel;
using MenuSystem::MenuType;

namespace {

// An empty toast pool names the message it could not show in an error line,
// which is how these tests read which toast was asked for.
constexpr const char* kAdFailed = "\"Rewarded Ad Failed to Show\"";

}  // namespace

class HUDMenuTest : public testing_support::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Load("Play");
        world->CreateGameObject("Toasts")->AddComponent<ToastsManager>();
    }

    Objective* MakeObjective(const std::string& title, const std::string& description, bool withIcon,
                             bool needViewPathBtn) {
        auto* o = world->CreateGameObject("Objective")->AddComponent<Objective>();
        o->title = title;
        o->description = description;
        // Without an icon the pointer stays null, which SetUpUI must show as a hidden image, not
        // an empty one.
        if (withIcon) o->icon = std::make_shared<engine::Sprite>();
        o->needViewPathBtn = needViewPathBtn;
        return o;
    }
    // An ads controller that outlives scene changes, with a rewarded unit
    // whose kept reward a test runs as a completed show would.
    RewardedAd* MakeAds(bool withUnit = true) {
        engine::GameObject* g = world->CreateGameObject("Ads");
        // Without this a Load would destroy the unit together with its kept reward, and a late
        // reward could not be tested.
        world->DontDestroyOnLoad(g);
        auto* ads = g->AddComponent<AdsInitializer>();
        // The controller is already in the scene here, so the null result stands for one whose
        // rewardedAd was not set.
        if (!withUnit) return nullptr;
        auto* unit = g->AddComponent<RewardedAd>();
        ads->rewardedAd = unit;
        return unit;
    }
    // Needs a live hub; after a scene without one is loaded, Hub() is null and this must not be
    // called.
    bool PathOn() { return Hub()->PathDrawer()->gameObject()->ActiveSelf(); }
    int Clicks() { return AudioDevice::Of(*world).Count(AudioEventKind::OneShot, "Click"); }
};

TEST_F(HUDMenuTest, SetUpFillsTheDialogUpperCasedWithTheIconAndTheObjectivesNavigationChoice) {
    // The second row checks that upper-casing reaches beyond ASCII: é becomes É. It also covers an
    // empty description and a missing icon.
    struct Case {
        const char* title;
        const char* description;
        bool icon;
        bool needViewPathBtn;
        const char* shownTitle;
        const char* shownDescription;
    } cases[] = {
        {"Find the key", "Look under the bridge", true, true, "FIND THE KEY", "LOOK UNDER THE BRIDGE"},
        {"café éclair", "", false, false, "CAFÉ ÉCLAIR", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        HUDMenu* hud = OpenHud();
        ASSERT_NE(hud, nullptr);
        Objective* objective = MakeObjective(c.title, c.description, c.icon, c.needViewPathBtn);
        hud->SetUpUI(*objective);
        EXPECT_EQ(hud->titleText->GetText(), c.shownTitle);
        EXPECT_EQ(hud->descriptionText->GetText(), c.shownDescription);
        EXPECT_EQ(objective->title, c.title) << "the title is a progress key: only its display is upper-cased";
        EXPECT_EQ(hud->iconImage->GetSprite(), objective->icon);
        EXPECT_EQ(hud->iconImage->gameObject()->ActiveSelf(), c.icon);
        EXPECT_TRUE(hud->objectiveDialog->ActiveSelf());
        EXPECT_EQ(hud->navigationBtn->ActiveSelf(), c.needViewPathBtn);
    }
}

TEST_F(HUDMenuTest, OpeningHidesTheShooterButtonAndShowsNavigationOnlyWhileThePathIsOff) {
    struct Case {
        const char* scene;
        bool pathOn;
        bool navigation;
        bool displayBtn;
    } cases[] = {
        {"Play", false, true, true},
        {"Play", true, false, true},
        {"NoHub", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.pathOn ? " path on" : " path off"));
        Load(c.scene);
        // The path is set before the HUD opens, because opening is what reads it to choose the
        // navigation button.
        if (Hub()) Hub()->PathDrawer()->gameObject()->SetActive(c.pathOn);
        HUDMenu* hud = OpenHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_FALSE(hud->shooterBtn->gameObject()->ActiveSelf());
        EXPECT_EQ(hud->navigationBtn->ActiveSelf(), c.navigation);
        EXPECT_EQ(hud->objectiveDisplayBtn->ActiveSelf(), c.displayBtn);
    }
}

TEST_F(HUDMenuTest, AnObjectiveWithoutTheNavigationButtonGetsItBackAfterAPauseWhileThePathIsOff) {
    HUDMenu* hud = OpenHud();
    hud->SetUpUI(*MakeObjective("Walk", "", false, false));
    EXPECT_FALSE(hud->navigationBtn->ActiveSelf());
    hud->Listener_LeftBtn();
    EXPECT_EQ(Registry().CurrentMenu()->MenuType(), MenuType::Pause);
    EXPECT_FALSE(hud->IsMenuOpen());
    // Reopening goes by the path alone: it is off, so the button returns though the objective
    // asked for none.
    OpenHud();
    EXPECT_TRUE(hud->navigationBtn->ActiveSelf());
}

TEST_F(HUDMenuTest, OnlyACompletedNavigationAdDrawsThePath) {
    MakeAudio();
    struct Case {
        const char* name;
        bool controller;
        bool unit;
        bool completed;  // the ad's reward arrives
        bool pathOn;
        int failToasts;
    } cases[] = {
        {"watched to the end", true, true, true, true, 0},
        {"skipped or failed: no reward arrives", true, true, false, false, 0},
        {"no ads controller", false, false, false, false, 1},
        {"a controller without a rewarded unit", true, false, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("Play");
        // Load replaces the scene SetUp prepared, and its ToastsManager with it, so each case
        // needs a new one.
        world->CreateGameObject("Toasts")->AddComponent<ToastsManager>();
        RewardedAd* unit = c.controller ? MakeAds(c.unit) : nullptr;
        HUDMenu* hud = OpenHud();
        ASSERT_TRUE(hud->navigationBtn->ActiveSelf());
        // Clicks and log lines add up over the cases, so each case measures its own difference.
        const int clicksBefore = Clicks();
        const int toastsBefore = log.Count(LogLevel::Error, kAdFailed);

        hud->Listener_WatchAdForNavigation();
        EXPECT_EQ(Clicks(), clicksBefore + 1);
        // The reward is only kept at this point. If it never runs, as in the skipped case, the
        // path stays off and the button stays available.
        if (unit) {
            ASSERT_TRUE(unit->onAdSuccess) << "the show was asked for with the reward";
            if (c.completed) unit->onAdSuccess();
        }
        EXPECT_EQ(PathOn(), c.pathOn);
        EXPECT_EQ(hud->navigationBtn->ActiveSelf(), !c.pathOn);
        EXPECT_EQ(log.Count(LogLevel::Error, kAdFailed) - toastsBefore, c.failToasts);

        // The unit outlives the next Load, and the case without a controller would find it. The
        // frame lets the destruction finish.
        if (unit) engine::Object::Destroy(unit->gameObject());
        Frames(1);
    }
}

TEST_F(HUDMenuTest, AfterTheRewardAPauseAndResumeShowNoNavigationButton) {
    RewardedAd* unit = MakeAds();
    HUDMenu* hud = OpenHud();
    hud->Listener_WatchAdForNavigation();
    // The reward switches the path on; opening again finds it on and keeps the button hidden.
    unit->onAdSuccess();
    hud->Listener_LeftBtn();
    OpenHud();
    EXPECT_TRUE(PathOn());
    EXPECT_FALSE(hud->navigationBtn->ActiveSelf());
}

TEST_F(HUDMenuTest, ARewardArrivingAfterTheHudIsGoneIsDropped) {
    MakeAudio();  // the hub silences the music at each load
    const std::size_t linesBefore = log.Entries().size();
    // Three ways for the screen to go before its reward: a new copy of the scene, a scene without
    // a hub, and a destroy whose frame has not ended.
    enum class Gone { SceneReloaded, SceneLeft, HudDestroyedThisFrame };
    for (Gone gone : {Gone::SceneReloaded, Gone::SceneLeft, Gone::HudDestroyedThisFrame}) {
        SCOPED_TRACE(static_cast<int>(gone));
        Load("Play");
        RewardedAd* unit = MakeAds();
        OpenHud()->Listener_WatchAdForNavigation();
        ASSERT_TRUE(unit->onAdSuccess);
        switch (gone) {
            case Gone::SceneReloaded:
                Load("Play");
                break;
            case Gone::SceneLeft:
                Load("Empty");
                break;
            case Gone::HudDestroyedThisFrame:
                // No frame runs between this and the reward, so the callback meets a HUD that is
                // marked as destroyed but not yet cleared away.
                engine::Object::Destroy(Registry().CurrentMenu()->gameObject());
                break;
        }
        unit->onAdSuccess();  // the ad ends now
        if (gone == Gone::SceneLeft) {
            EXPECT_EQ(Hub(), nullptr);
        } else {
            ASSERT_NE(Hub(), nullptr);
            EXPECT_FALSE(PathOn()) << "the live scene's path is not switched on by an old screen's reward";
        }
        Frames(1);
        engine::Object::Destroy(unit->gameObject());
        Frames(1);
    }
    // A dropped reward must also be silent: an error line logged since the start of the test fails
    // it.
    for (std::size_t i = linesBefore; i < log.Entries().size(); ++i)
        if (log.Entries()[i].level == LogLevel::Error) ADD_FAILURE() << log.Entries()[i].message;
}

TEST_F(HUDMenuTest, ShooterModeSwapsTheHeldItemsPanelsAndTouchControlsAndBack) {
    MakeAudio();
    engine::GameObject* vacuumObject = Hub()->Player()->transform()->Find("Vacuum")->gameObject();
    // The vacuum gets a SuckObject so that shooter mode has a held item to hide and later bring
    // back.
    Hub()->Player()->GetComponent<PlayerInventory>()->sucker = vacuumObject->AddComponent<SuckObject>();
    HUDMenu* hud = OpenHud();
    GameHUDManager* controls = Hub()->ControllerHud().Get();
    engine::GameObject* shooter = Hub()->Player()->GetComponent<PlayerInventory>()->Shooter().Get();

    // The third round enters shooter mode again, so the mode is on when the HUD is reopened below.
    for (bool enable : {true, false, true}) {
        SCOPED_TRACE(enable ? "shooter" : "normal");
        const int clicksBefore = Clicks();
        if (enable)
            hud->Listener_OnShooterBtn();
        else
            hud->Listener_OnCloseShooterPanel();  // also what an empty vacuum calls
        EXPECT_EQ(Clicks(), clicksBefore + 1);
        EXPECT_EQ(shooter->ActiveSelf(), enable);
        EXPECT_EQ(vacuumObject->ActiveSelf(), !enable);
        EXPECT_EQ(hud->shooterPanel->ActiveSelf(), enable);
        EXPECT_EQ(hud->normalPanel->ActiveSelf(), !enable);
        EXPECT_EQ(controls->Joystick()->gameObject()->ActiveSelf(), !enable);
        EXPECT_EQ(controls->AimInput()->gameObject()->ActiveSelf(), enable);
        EXPECT_EQ(controls->CameraInput()->gameObject()->ActiveSelf(), !enable);
    }

    // Reopening keeps shooter mode but hides the enter-shooter button.
    hud->ShooterBtn()->gameObject()->SetActive(true);
    hud->Listener_LeftBtn();
    OpenHud();
    EXPECT_TRUE(hud->shooterPanel->ActiveSelf());
    EXPECT_FALSE(hud->ShooterBtn()->gameObject()->ActiveSelf());
}

TEST_F(HUDMenuTest, ShooterModeWithoutAHeroOrControlsStillSwapsThePanels) {
    // With both links cleared there is no item or touch control to swap, and the listener must get
    // past that to the panels.
    Hub()->player = nullptr;
    Hub()->controllerHud = nullptr;
    HUDMenu* hud = OpenHud();
    hud->Listener_OnShooterBtn();
    EXPECT_TRUE(hud->shooterPanel->ActiveSelf());
    EXPECT_FALSE(hud->normalPanel->ActiveSelf());
}

TEST_F(HUDMenuTest, TheBossBarShowsWithTheDialogClickOnlyInABossSceneAndHidesWithTheDialog) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss" : "no boss");
        Load("Play");
        if (boss) world->CreateGameObject("Boss")->AddComponent<LichBossController>();
        HUDMenu* hud = OpenHud();
        // Hidden first, so that the check after the click shows the click's own effect.
        hud->objectiveDisplayBtn->SetActive(false);
        hud->Listener_ObjectiveDialogClick();
        EXPECT_TRUE(hud->objectiveDisplayBtn->ActiveSelf());
        EXPECT_EQ(hud->BossHealthBar()->gameObject()->ActiveSelf(), boss);
        hud->Listener_ObjectiveDisplayBtn();
        EXPECT_TRUE(hud->objectiveDialog->ActiveSelf());
        EXPECT_FALSE(hud->BossHealthBar()->gameObject()->ActiveSelf());
    }
}

TEST_F(HUDMenuTest, TheHubHandsOutThisHudWithItsBarsAndLabels) {
    HUDMenu* hud = OpenHud();
    ASSERT_EQ(Hub()->HudMenu().Get(), hud);
    EXPECT_TRUE(hud->TimerText());
    EXPECT_TRUE(hud->ScoreText());
    EXPECT_TRUE(hud->PlayerHealthBar());
    EXPECT_TRUE(hud->BossHealthBar());
    EXPECT_TRUE(hud->ShootBtn());
    EXPECT_TRUE(hud->ShooterPanel());
    EXPECT_TRUE(hud->NormalPanel());
}

TEST_F(HUDMenuTest, TheSceneDataBindsTheButtonsToTheirHandlers) {
    RewardedAd* unit = MakeAds();
    HUDMenu* hud = OpenHud();
    // Goes through the widget's Button, not the listener, so a missing binding in the scene data
    // makes the effect fail.
    auto click = [](const engine::GameObject& widget) { widget.GetComponent<engine::Button>()->OnClick()->Invoke(); };
    auto* closeShooter = hud->shooterPanel->transform()->Find("closeShooterBtn")->gameObject();
    // The rows build on each other. Each effect must be absent before its press: closing shooter
    // mode needs the row that entered it, and display needs the dialog that was hidden after its
    // click. The pause row comes last because it leaves the HUD.
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<bool()> effect;
    } cases[] = {
        {"navigation", [&] { click(*hud->navigationBtn); }, [&] { return static_cast<bool>(unit->onAdSuccess); }},
        {"enter shooter", [&] { click(*hud->shooterBtn->gameObject()); },
         [&] { return hud->shooterPanel->ActiveSelf(); }},
        {"close shooter", [&] { click(*closeShooter); }, [&] { return hud->normalPanel->ActiveSelf(); }},
        {"dialog", [&] { click(*hud->objectiveDialog); }, [&] { return hud->objectiveDisplayBtn->ActiveSelf(); }},
        {"display", [&] { click(*hud->objectiveDisplayBtn); }, [&] { return hud->objectiveDialog->ActiveSelf(); }},
        {"header's left button", [&] { hud->onLeftBtnClick->Invoke(); },
         [&] { return Registry().CurrentMenu()->MenuType() == MenuType::Pause; }},
    };
    // The dialog row expects its click to show this button, so it has to start hidden.
    hud->objectiveDisplayBtn->SetActive(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.effect());
        c.press();
        EXPECT_TRUE(c.effect());
        // The layout hides the dialog on its click; here the test does.
        if (std::string(c.name) == "dialog") hud->objectiveDialog->SetActive(false);
    }
}

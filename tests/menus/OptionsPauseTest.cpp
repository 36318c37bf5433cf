/*
 * Tests the options and pause screens through their widgets and listeners, and checks what is
 * stored, raised, clicked and logged. Each test starts in the "Play" scene. Settings pass through
 * GameConstants, whose stored values are also read and written here directly under their
 * PlayerPrefs keys. Opening the options screen copies the stored values into the widgets silently;
 * after that, a change to a widget is stored and raised at once until the screen closes. The pause
 * screen stops time, and time must stay stopped through the options screen and through an exit
 * until the home scene is ready.
 */
#include "support/SettingsScreensFixture.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Application.h"
#include "game/flow/GameConstants.h"
#include "game/menus/PlayerNameCheck.h"

#include <deque>
#include <functional>

using engine::PlayerPrefs;
using MenuSystem::MenuType;

namespace {

// Adds helpers for opening the options screen, reading its tier toggles, counting events and
// typing a name.
class OptionsPauseTest : public testing_support::SettingsScreensTest {
protected:
    void SetUp() override {
        SettingsScreensTest::SetUp();
        Load("Play");
    }
    OptionsMenu* OpenOptions() { return SwitchTo<OptionsMenu>(MenuType::Options); }
    // Gives the toggles in tier order, so {false, false, true} means that tier 2 is chosen.
    std::vector<bool> TogglesOn(const OptionsMenu& o) {
        std::vector<bool> on;
        for (const auto& t : o.graphicsToggle) on.push_back(t->IsOn());
        return on;
    }
    // Counts the raises of every settings event.
    int& Count(engine::Event<>& e) {
        // A deque keeps references to its elements valid when more are added at the end. The tests
        // and the subscribed lambdas hold such references, which a growing vector would leave
        // dangling.
        int& n = counts_.emplace_back(0);
        e.Subscribe(&n, [&n] { ++n; });
        return n;
    }
    // Types into the name field and ends the edit, as the player does.
    void TypeName(OptionsMenu& o, const std::string& name) {
        o.nameField->ActivateInputField();
        o.nameField->SetText(name);
        // Ending the edit is what stores the name; setting the text alone is not enough.
        o.nameField->DeactivateInputField();
    }

private:
    std::deque<int> counts_;
};

TEST_F(OptionsPauseTest, OpeningShowsTheStoredSettingsAndStoresNothing) {
    GameConstants::SetMusicVolume(0.3f);
    GameConstants::SetSoundVolume(0.8f);
    GameConstants::SetGraphicSettings(2);
    GameConstants::SetPlayerName("Ada");
    // Subscribed only after the four settings above were stored, so the raises of those setters
    // are not counted.
    int& music = Count(GameConstants::OnMusicVolumeUpdate());
    int& sound = Count(GameConstants::OnSoundVolumeUpdate());
    int& tier = Count(GameConstants::OnGraphicSettingUpdate());
    int& name = Count(GameConstants::OnPlayerNameChange());
    // The second opening checks that a screen which was open before also fills its widgets without
    // reporting the values as changes.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        OptionsMenu* options = OpenOptions();
        ASSERT_NE(options, nullptr);
        EXPECT_FLOAT_EQ(options->musicSlider->Value(), 0.3f);
        EXPECT_FLOAT_EQ(options->soundSlider->Value(), 0.8f);
        EXPECT_EQ(TogglesOn(*options), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(options->nameField->GetText(), "Ada");
        // Counters only go up, so a sum of zero proves that none of the four events was raised.
        EXPECT_EQ(music + sound + tier + name, 0);
        SwitchTo<MenuSystem::Menu>(MenuType::Home);
    }
}

TEST_F(OptionsPauseTest, SlidersStoreAndRaiseAtOnceWhileTheScreenIsOpen) {
    int& music = Count(GameConstants::OnMusicVolumeUpdate());
    int& sound = Count(GameConstants::OnSoundVolumeUpdate());
    OptionsMenu* options = OpenOptions();
    options->musicSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(GameConstants::MusicVolume(), 0.25f);
    EXPECT_EQ(music, 1);
    options->soundSlider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(GameConstants::SoundVolume(), 0.75f);
    EXPECT_EQ(sound, 1);

    SwitchTo<MenuSystem::Menu>(MenuType::Home);
    // The widget of a closed screen can still be moved, but the stored volume has to stay at 0.25.
    options->musicSlider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(GameConstants::MusicVolume(), 0.25f) << "closed: its handlers are gone";
    EXPECT_EQ(music, 1);
    // Reopening adds no raise of its own, and the change to 0.5 takes the count from 1 to 2. A
    // handler left over from the first opening would make it 3.
    OpenOptions()->musicSlider->SetValue(0.5f);
    EXPECT_EQ(music, 2) << "one handler after reopening";
}

// Switching one tier on also switches the previous one off, so two toggles change. Only the one
// going on may store, apply and click.
TEST_F(OptionsPauseTest, ATierToggleSwitchedOnStoresAndAppliesItWithOneClick) {
    EXPECT_EQ(GameConstants::GraphicSettings(), 1) << "the quality component chose for the mid device";
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        OptionsMenu* options = OpenOptions();
        const int clicks = Clicks();
        options->graphicsToggle[2]->SetIsOn(true);
        EXPECT_EQ(GameConstants::GraphicSettings(), 2);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
        EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
        EXPECT_EQ(quality->currentSettings, "HIGH");
        EXPECT_EQ(Clicks(), clicks + 1) << "the mid toggle going off stores and plays nothing";
        options->graphicsToggle[0]->SetIsOn(true);
        EXPECT_EQ(GameConstants::GraphicSettings(), 0);
        EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
        EXPECT_EQ(Clicks(), clicks + 2);
        // Returns to the mid tier, so the second pass starts as the first did. Its click does not
        // matter, because the next pass takes a new baseline.
        options->graphicsToggle[1]->SetIsOn(true);
        SwitchTo<MenuSystem::Menu>(MenuType::Home);
    }
}

TEST_F(OptionsPauseTest, WithoutAStoredTierOrWithOneOutOfRangeNoToggleIsOn) {
    // Starts with a toggle on, so the first pass also proves that opening turns off a toggle left
    // from before.
    GameConstants::SetGraphicSettings(2);
    OptionsMenu* options = OpenOptions();
    ASSERT_EQ(TogglesOn(*options), (std::vector<bool>{false, false, true}));
    // The three toggles cover tiers 0 to 2: -1 lies just below, 3 just above and -7 far outside.
    for (int stored : {-1, 3, -7}) {
        SCOPED_TRACE(stored);
        SwitchTo<MenuSystem::Menu>(MenuType::Home);
        // Written under the key itself, so the screen meets the odd value exactly as it would find
        // it in storage.
        PlayerPrefs::SetInt("GraphicSettings", stored);
        const int clicks = Clicks();
        options = OpenOptions();
        EXPECT_EQ(TogglesOn(*options), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(GameConstants::GraphicSettings(), stored) << "nothing stored";
        EXPECT_EQ(Clicks(), clicks);
    }
    // From a state with no toggle on, choosing a tier must still work and replace the odd value.
    options->graphicsToggle[1]->SetIsOn(true);
    EXPECT_EQ(GameConstants::GraphicSettings(), 1);
}

TEST_F(OptionsPauseTest, BackRefusesANameShorterThanThreeCodePointsOrAllBlank) {
    // Length counts code points, not bytes: the fifth name has four bytes but only two code points
    // and is refused, while the last has nine bytes and three code points and passes. Blanks count
    // towards the length, so " ab" is accepted, but a name made only of blanks is refused even at
    // three.
    struct Case {
        const char* name;
        bool accepted;
        bool blank = false;
    } cases[] = {
        {"", false, true}, {"ab", false},   {"   ", false, true}, {"\t \n", false, true}, {"\xC3\xA9\xC3\xA9", false},
        {"abc", true},    {"a b", true},    {" ab", true},    {"\xC3\xA9t\xC3\xA9", true},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the options screen, which a refused case keeps open, and makes Home the screen
        // that back should return to.
        SwitchTo<MenuSystem::Menu>(MenuType::Home);
        OptionsMenu* options = OpenOptions();
        // A blank entry leaves the earlier name in place: "   " follows "ab", so "ab" is still
        // expected in storage.
        const std::string before = GameConstants::PlayerName();
        TypeName(*options, c.name);
        // Stored when the edit ends, however short; a blank one never is.
        EXPECT_EQ(PlayerPrefs::GetString("PlayerName", "?"), c.blank ? before : std::string(c.name));
        const int clicks = Clicks();
        const int refusals = Toasts("Name Not Acceptable");
        options->Listener_OnLeftBtn();
        EXPECT_EQ(CurrentType(), c.accepted ? MenuType::Home : MenuType::Options);
        // A refusal shows a toast and plays no click; an accepted name does the reverse.
        EXPECT_EQ(Clicks(), clicks + (c.accepted ? 1 : 0));
        EXPECT_EQ(Toasts("Name Not Acceptable"), refusals + (c.accepted ? 0 : 1));
    }
}

TEST_F(OptionsPauseTest, PauseOptionsBackAndResume) {
    SwitchTo<MenuSystem::Menu>(MenuType::HUD);
    auto* pause = SwitchTo<PauseMenu>(MenuType::Pause);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const int clicks = Clicks();
    pause->Listener_OptionBtn();
    ASSERT_EQ(CurrentType(), MenuType::Options);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The registry hands out the current menu as its base type, so the cast is needed to reach the
    // listener.
    dynamic_cast<OptionsMenu*>(Registry().CurrentMenu().Get())->Listener_OnLeftBtn();
    EXPECT_EQ(CurrentType(), MenuType::Pause);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "still stopped";
    Frames(3);
    dynamic_cast<PauseMenu*>(Registry().CurrentMenu().Get())->Listener_ResumeBtn();
    EXPECT_EQ(CurrentType(), MenuType::HUD);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // One click each for the options button, back and resume.
    EXPECT_EQ(Clicks(), clicks + 3);
}

// With nowhere to go back to (no previous screen, one destroyed since, or
// the screen itself) back goes home where there is a home screen, else to
// the pause screen, and says so.
TEST_F(OptionsPauseTest, BackWithNowhereToGoGoesHomeOrToPauseWithAWarning) {
    struct Case {
        const char* what;
        const char* scene;
        // Runs after the scene has loaded and before the options screen opens, to shape what that
        // screen will see as its previous one.
        std::function<void()> arrange;
        MenuType lands;
    };
    const Case cases[] = {
        {"no previous screen", "Play", [] {}, MenuType::Home},
        {"no previous screen, no home", "NoHome", [] {}, MenuType::Pause},
        {"the previous screen destroyed", "Play",
         [&] {
             Open<MenuSystem::Menu>(MenuType::HUD);
             // A forced close destroys the HUD, so it can no longer serve as the screen to go back
             // to.
             Registry().CloseMenu(MenuType::HUD, /*forceDestroy=*/true);
         },
         MenuType::Home},
        {"the screen itself", "NoHome", [&] { Open<OptionsMenu>(MenuType::Options); }, MenuType::Pause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.scene);
        c.arrange();
        // Lets a pending destruction finish, so the screen opens with its predecessor really gone.
        Frames(1);
        auto* options = Open<OptionsMenu>(MenuType::Options);
        ASSERT_NE(options, nullptr);
        // Drops the lines of the set-up, so the single expected warning must come from the back
        // action.
        log.Clear();
        options->Listener_OnLeftBtn();
        EXPECT_EQ(CurrentType(), c.lands);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no previous screen to go back to"), 1);
        EXPECT_FALSE(Registry().IsMenuOpen(MenuType::Options));
    }
}

TEST_F(OptionsPauseTest, ANameChangeWithoutServicesIsKeptLocallyAndSaysSo) {
    OptionsMenu* options = OpenOptions();
    TypeName(*options, "Zed");
    EXPECT_EQ(GameConstants::PlayerName(), "Zed");
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "the player name is not uploaded"), 1);
    // Ending an edit with the name already stored is no change, so the message count stays at 1.
    TypeName(*options, "Zed");
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "the player name is not uploaded"), 1) << "no change, no upload";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(OptionsPauseTest, ExitLoadsTheHomeSceneAndRestoresTheTimeScaleThere) {
    SwitchTo<MenuSystem::Menu>(MenuType::HUD);
    auto* pause = SwitchTo<PauseMenu>(MenuType::Pause);
    log.Clear();
    pause->Listener_ExitBtn();
    EXPECT_FALSE(Registry().IsMenuOpen(MenuType::Pause));
    // Checked before a frame has passed, so the line must come from the exit call itself.
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "the exit shows no interstitial"), 1) << "right after the load began";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    bool sawUiPaused = false;
    // Stops at the first frame in which time runs again, or after 300 frames if it never does.
    for (int i = 0; i < 300 && engine::Time::TimeScale() == 0.0f; ++i) {
        Frames(1);
        // Notes a frame in which the home scene is loaded while time still stands. That proves the
        // order: the load comes first, the restored scale later. A delay in scaled time would
        // never end at scale 0.
        if (engine::SceneManager::IsSceneLoaded("UI") && engine::Time::TimeScale() == 0.0f) sawUiPaused = true;
    }
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("UI"));
    EXPECT_TRUE(sawUiPaused) << "the post-delay runs in real time before the completion";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Without a loading screen nothing can take the player home: the pause stays.
    Load("Play");
    engine::Object::Destroy(loading);
    Frames(1);
    // The scene was loaded again, so the earlier pause pointer must not be used; this fetches the
    // new screen.
    pause = SwitchTo<PauseMenu>(MenuType::Pause);
    pause->Listener_ExitBtn();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no loading screen"));
    EXPECT_EQ(CurrentType(), MenuType::Pause);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

}  // namespace

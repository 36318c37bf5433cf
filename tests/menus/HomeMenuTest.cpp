/*
 * Drives the shipped home screen in a loaded scene and checks which taps leave it, which names it
 * stores and what it reports. OpenHome puts a name in the store before the scene loads, since the
 * screen reads it as it opens; a test then acts through Tap, TypeName, the registry or a direct
 * listener call. Results are read back from PlayerPrefs, the scene manager and counts of log lines
 * and click sounds. Those counts keep growing during a test, so a test with several cases compares
 * against a value taken just before the act.
 */
#include "menus/ObjectiveScreensFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/ui/InputField.h"
#include "game/menus/CharacterLimit.h"
#include "game/menus/HomeMenu.h"
#include "game/story/StoryManager.h"
#include "game/flow/GameConstants.h"

#include <functional>
#include <string>
#include <vector>

using engine::LogLevel;
using MenuSystem::MenuType;

namespace {

// Counts the raises of an event it is bound to.
class HomeProbe : public engine::Component {
    ENGINE_COMPONENT(HomeProbe, engine::Component)
public:
    static void Bind(engine::ClassBuilder<HomeProbe>& b) { b.Handler("Hit", &HomeProbe::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

constexpr const char* kNoUpload = "no VelaServicesInitializer; the new name is not uploaded";

}  // namespace

// The home scene "Home": its registry with the shipped home screen and
// stand-ins for the screens it leads to, a story of one chapter "Chapter"
// (whose scene is empty) and a probe on the story's all-completed event.
// The scene has no services controller, so each upload the screen asks for
// is an error line that says so. The loading screen, audio, ads and toasts
// come from the objective screens' fixture.
class HomeMenuTest : public menustest::ObjectiveScreensTest {
protected:
    void SetUp() override {
        // Home.json names HomeProbe as a component, so the type has to be registered before that
        // scene is loaded.
        engine::ClassRegistry::Register<HomeProbe>();
        ObjectiveScreensTest::SetUp();
    }
    // The base SetUp writes these after its own files, so this build.json replaces the one that
    // lists "Story" and "UI".
    std::map<std::string, std::string> MoreContent() override {
        // For "Options" this gives one root object "OptionsScreen" with a plain Menu of type
        // Options, which is enough for the registry to open it and for IsOpen to find it.
        auto stand_in = [](const char* type) {
            return std::string(R"({"objects": [{"id": "root", "name": ")") + type + R"(Screen", "components": [
                {"type": "RectTransform"}, {"type": "Menu", "fields": {"_menuType": ")" + type + R"("}}]}]})";
        };
        return {
            {"build.json", R"({"scenes": ["Empty", "Home", "Chapter"]})"},
            {"templates/HomeMenu.json", menustest::ShippedFile("templates/HomeMenu.json")},
            {"templates/OptionsScreen.json", stand_in("Options")},
            {"templates/SkinsScreen.json", stand_in("PlayerCustomization")},
            {"templates/MiniGamesScreen.json", stand_in("MiniGamesMenu")},
            {"scenes/Chapter.json", R"({"objects": [{"id": "c", "name": "ChapterMarker"}]})"},
            {"scenes/Home.json", R"({"objects": [
                {"id": "canvas", "name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
                {"id": "uiCamera", "name": "UICamera", "active": false, "components": [{"type": "Camera"}]},
                {"id": "probe", "name": "Probe", "components": [{"type": "HomeProbe"}]},
                {"id": "story", "name": "Story", "components": [{"type": "StoryManager", "fields": {
                    "stories": [{"sceneName": "Chapter"}],
                    "onAllStoriesCompleted": [{"target": {"ref": "probe", "component": "HomeProbe"}, "method": "Hit"}]}}]},
                {"id": "registry", "name": "Menus", "components": [
                    {"type": "MenuManager", "fields": {
                        "menus": [{"asset": "HomeMenu"}, {"asset": "OptionsScreen"}, {"asset": "SkinsScreen"},
                                  {"asset": "MiniGamesScreen"}],
                        "canvas": {"ref": "canvas", "component": "Canvas"},
                        "UICamera": {"ref": "uiCamera", "component": "Camera"}}},
                    {"type": "MenuCreator", "fields": {"menusOpen": [{"menuToOpen": "Home", "open": true}]}}]}
            ]})"},
        };
    }

    // Loads the home scene with `stored` as the stored name ("" for none)
    // and lets the home screen open.
    HomeMenu* OpenHome(const std::string& stored = "Ann") {
        // An empty argument writes nothing at all, so the store keeps what it has; a caller that
        // wants no stored name has to clear an earlier one first.
        if (!stored.empty()) engine::PlayerPrefs::SetString("PlayerName", stored);
        Load("Home");
        // MenuCreator applies its list when the scene starts, so the screen is open only after
        // frames have run.
        Frames(2);
        HomeMenu* home = world->FindFirstObjectOfType<HomeMenu>(true);
        EXPECT_NE(home, nullptr);
        if (home) {
            EXPECT_TRUE(home->IsMenuOpen());
        }
        return home;
    }
    engine::InputField& Field(HomeMenu* home) { return *home->nameField; }
    // Types into the field as a player would: select, type, leave.
    void TypeName(HomeMenu* home, const std::string& text, bool endEdit = true) {
        // AppendText adds to what the field holds, so the field is cleared first. With endEdit
        // false the field keeps the focus, and the caller goes on with an edit that has not ended.
        Field(home).ActivateInputField();
        Field(home).SetText("");
        Field(home).AppendText(text);
        if (endEdit) Field(home).DeactivateInputField();
    }
    std::string Stored() { return engine::PlayerPrefs::GetString("PlayerName", "<none>"); }
    int Uploads() { return log.Count(LogLevel::Error, kNoUpload); }
    // The quotes are part of the match, so a toast is not counted when its words are only a piece
    // of a longer text.
    int Toasts(const char* text) { return log.Count(LogLevel::Error, std::string("\"") + text + "\""); }
    // The probe lives in the home scene, so this can be called only while "Home" is loaded.
    int AllCompleted() { return world->FindFirstObjectOfType<HomeProbe>()->hits; }
};

struct Way {
    const char* button;  // the button's object under the home screen
    MenuType opens;      // the screen it opens, None when it leaves otherwise
};
// Play and GhostCapture have None because they lead to a scene, and Exit because it asks to quit.
// The tests pick these three out by button name, so a renamed button needs a change there too.
const Way kWays[] = {
    {"Play", MenuType::None},
    {"Options", MenuType::Options},
    {"Customization", MenuType::PlayerCustomization},
    {"MiniGames", MenuType::MiniGamesMenu},
    {"GhostCapture", MenuType::None},
    {"Exit", MenuType::None},
};

// Four names on six buttons make 24 taps on one screen, which has to stay open and current through
// all of them.
TEST_F(HomeMenuTest, EveryWayOutRefusesABlankOrShortNameWithItsToastAndNothingElse) {
    const struct {
        const char* name;
        const char* toast;
    } cases[] = {
        {"", HomeMenu::kEmptyNameToast},
        {"   ", HomeMenu::kEmptyNameToast},
        {"ab", HomeMenu::kShortNameToast},
        {"\u00E9\u00E9", HomeMenu::kShortNameToast},  // two characters in four bytes
    };
    HomeMenu* home = OpenHome();
    for (const auto& c : cases)
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string("\"") + c.name + "\" / " + way.button);
            // SetText fills the field without focusing it, so no edit ends here and the store must
            // still hold "Ann" after the tap.
            Field(home).SetText(c.name);
            const int clicks = Clicks(), toasts = Toasts(c.toast);
            Tap(home, way.button);
            Frames(1);
            EXPECT_EQ(Toasts(c.toast) - toasts, 1);
            EXPECT_EQ(Clicks(), clicks) << "a refused button is silent";
            EXPECT_TRUE(IsOpen(MenuType::Home));
            EXPECT_EQ(Registry().CurrentMenu().Get(), home);
            EXPECT_FALSE(engine::Application::IsQuitRequested());
            EXPECT_EQ(Stored(), "Ann");
        }
    // A scene load can take many frames, so a check right after the taps could pass while a load
    // was still under way.
    Frames(200);
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("Chapter"));
}

TEST_F(HomeMenuTest, AnAcceptedNameLeavesByEachWayAfterTheClick) {
    // Exit comes last: the quit request stays with the world.
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.button);
        HomeMenu* home = OpenHome("Ann");
        // Each pass loads "Home" again, so the mini-game list has to be filled again too. It names
        // "Chapter", so one scene check serves both Play and GhostCapture.
        world->FindFirstObjectOfType<StoryManager>()->miniGames = {StoryManager::StoryData{"Chapter", "", "", nullptr}};
        const int clicks = Clicks();
        Tap(home, way.button);
        EXPECT_EQ(Clicks() - clicks, 1);
        const bool exits = std::string(way.button) == "Exit";
        EXPECT_EQ(engine::Application::IsQuitRequested(), exits);
        // Every way but Exit closes the home screen within the tap itself, before another frame
        // has run.
        EXPECT_EQ(IsOpen(MenuType::Home), exits) << "exit quits from the open screen";
        if (way.opens != MenuType::None) {
            Frames(1);
            EXPECT_TRUE(IsOpen(way.opens));
            EXPECT_EQ(Registry().CurrentMenu()->MenuType(), way.opens);
        }
        if (std::string(way.button) == "Play" || std::string(way.button) == "GhostCapture") {
            // The loading screen brings the chapter in over a number of frames. The bound of 600
            // turns a load that never comes into a failed check instead of an endless loop.
            for (int i = 0; i < 600 && !engine::SceneManager::IsSceneLoaded("Chapter"); ++i) Frames(1);
            EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Chapter"));
            Frames(120);  // the loading screen hides again
        }
    }
}

TEST_F(HomeMenuTest, TheOpenPutsTheStoredNameInFilteredWhileTheStoreKeepsItUntilAnEdit) {
    HomeMenu* home = OpenHome("Player_42");
    // The filter drops the underscore, so nine stored characters show as eight. Filling the field
    // on open does not count as an edit, so the store keeps the unfiltered name.
    EXPECT_EQ(Field(home).GetText(), "Player42");
    EXPECT_EQ(Stored(), "Player_42");
    Tap(home, "Options");
    EXPECT_EQ(Stored(), "Player_42") << "leaving without an edit stores nothing";

    // With the store cleared and no name passed in, the open itself has to make a name and store
    // it.
    engine::PlayerPrefs::DeleteAll();
    home = OpenHome("");
    const std::string generated = Stored();
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(generated.rfind("Player_", 0), 0u) << "a fresh install gets a generated name";
    // The generated name is stored whole but shown filtered and cut to ten characters, so the two
    // texts differ at least by the underscore.
    EXPECT_EQ(Field(home).GetText(), CharacterLimit::Filter(generated, 10));
}

// In the first case the second space and the "#" are dropped, and the kept text, not the typed
// one, is both stored and shown.
TEST_F(HomeMenuTest, AnEndedEditStoresAndUploadsANonBlankNameOnce) {
    const struct {
        const char* typed;
        const char* stored;
        const char* shown;
        int uploads;
    } cases[] = {
        {"Zo\u00EB  #1", "Zo\u00EB 1", "Zo\u00EB 1", 1},
        {"ab", "ab", "ab", 1},  // short names are stored; only leaving is refused
        {"Ann", "Ann", "Ann", 0},  // no change, no upload
        {"   ", "Ann", "Ann", 0},  // a blank name is never stored: the stored one comes back
        {"!?", "Ann", "Ann", 0},   // nothing left after the filter is blank too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from "Ann" again; otherwise the name stored by the case before would
        // decide whether the next one counts as a change.
        HomeMenu* home = OpenHome("Ann");
        Registry().OpenMenu(MenuType::Home);  // opened again while open: still one set of listeners
        const int uploads = Uploads();
        TypeName(home, c.typed);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Field(home).GetText(), c.shown);
        EXPECT_EQ(Uploads() - uploads, c.uploads);
    }
}

TEST_F(HomeMenuTest, AClosedScreenNeitherStoresNorUploads) {
    HomeMenu* home = OpenHome("Ann");
    Tap(home, "Options");
    const int uploads = Uploads();
    TypeName(home, "Bob");
    // This changes the name from outside the screen, which must add no upload while the screen is
    // closed. The listener count below covers the screen's hold on the field.
    GameConstants::SetPlayerName("Cyd");
    EXPECT_EQ(Stored(), "Cyd");
    EXPECT_EQ(Uploads(), uploads);
    EXPECT_EQ(Field(home).onEndEdit.ListenerCount(), 0u);
}

// The tap comes while the edit is still going on. "Bea" has three characters, so it is stored and
// the chapter loads; "Bo" has two, so Play refuses it and "Ann" stays stored, although an ended
// edit would have stored a name that short.
TEST_F(HomeMenuTest, ANameBeingTypedIsStoredWhenItPassesTheCheck) {
    for (const char* typed : {"Bea", "Bo"}) {
        SCOPED_TRACE(typed);
        HomeMenu* home = OpenHome("Ann");
        TypeName(home, typed, false);
        ASSERT_TRUE(Field(home).IsFocused());
        Tap(home, "Play");
        const bool passes = std::string(typed) == "Bea";
        EXPECT_EQ(Stored(), passes ? "Bea" : "Ann");
        // For "Bo" the loop runs through all 600 frames, which shows that no load was started.
        for (int i = 0; i < 600 && !engine::SceneManager::IsSceneLoaded("Chapter"); ++i) Frames(1);
        EXPECT_EQ(engine::SceneManager::IsSceneLoaded("Chapter"), passes);
        Frames(120);
    }
}

TEST_F(HomeMenuTest, PlayWithNoChapterLeftSaysSoAndStays) {
    // The key is the chapter's scene name followed by "_IsCompleted"; with the only chapter
    // marked, the story has nothing left to play.
    engine::PlayerPrefs::SetInt("Chapter_IsCompleted", 1);
    HomeMenu* home = OpenHome("Ann");
    const int clicks = Clicks();
    Tap(home, "Play");
    // The name was accepted, so the button clicks even though no scene follows; only a refused
    // name is silent.
    EXPECT_EQ(Clicks() - clicks, 1);
    EXPECT_EQ(AllCompleted(), 1) << "the story says none is left";
    EXPECT_EQ(Toasts(HomeMenu::kNoChapterLeftToast), 1);
    EXPECT_TRUE(IsOpen(MenuType::Home));
    Frames(200);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Home"));
}

TEST_F(HomeMenuTest, TheGhostCaptureButtonLoadsTheFirstMiniGameOrStaysWhenThereIsNone) {
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "a mini-game is listed" : "no mini-game");
        HomeMenu* home = OpenHome("Ann");
        StoryManager* story = world->FindFirstObjectOfType<StoryManager>();
        // The list is filled only in the first pass; the second relies on the newly loaded scene
        // having no mini-games.
        if (listed) story->miniGames = {StoryManager::StoryData{"Chapter", "", "Ghosts", nullptr}};
        const int clicks = Clicks();
        home->Listener_GhostCaptureMiniGame();
        EXPECT_EQ(Clicks() - clicks, 1);
        // With a mini-game the screen closes within the call; without one it stays open, and the
        // button has still clicked.
        EXPECT_EQ(IsOpen(MenuType::Home), !listed);
        for (int i = 0; i < 600 && !engine::SceneManager::IsSceneLoaded("Chapter"); ++i) Frames(1);
        EXPECT_EQ(engine::SceneManager::IsSceneLoaded("Chapter"), listed);
        Frames(120);
    }
}

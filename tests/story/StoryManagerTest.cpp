/*
 * Drives chapter progress and scene loading end to end: SetUp writes small JSON scenes, a test
 * asks the manager or the loader for something, and the checks read preferences, loaded scenes,
 * the log and the loading panel. Progress lives in PlayerPrefs under the scene name plus a suffix;
 * Complete writes it directly and tests read it back through literal keys such as "A_IsCompleted".
 * Loads run over many frames, so a request is followed by stepping the world until the state
 * looked for appears. The manager lives and dies with its scene and is looked up anew for each
 * use, while the loading screen survives scene changes.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/DontDestoryOnLoad.h"
#include "game/flow/LoadingScreen.h"
#include "game/story/StoryLoader.h"
#include "game/story/StoryManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;

namespace {

// Counts the raises of the event it is bound to.
class StoryProbe : public engine::Component {
    ENGINE_COMPONENT(StoryProbe, engine::Component)
public:
    // Scene data finds this handler by its string, so "Hit" has to match the "method" in `kLists`.
    static void Bind(engine::ClassBuilder<StoryProbe>& b) { b.Handler("Hit", &StoryProbe::Hit); }
    void Hit() { ++hits; }
    // Belongs to one instance: a newly loaded scene brings a new probe that counts from 0.
    int hits = 0;
};

// Completes the story as it is made, like a chapter hub whose objectives
// were all done before.
class CompleteStoryOnAwake : public engine::Component {
    ENGINE_COMPONENT(CompleteStoryOnAwake, engine::Component)
protected:
    // Runs while the scene is still being created, before LoadNow returns. The result of
    // Instance() is used unchecked, so the scene must hold a StoryManager that can already be
    // found by then.
    void Awake() override { StoryManager::Instance()->CompleteCurrentStory(); }
};

// The object is called name + "Root", so "M0" gives "M0Root". It has no components, hence a scene
// made this way has no StoryManager once it is loaded alone.
std::string OneObjectScene(const std::string& name) {
    return R"({"objects": [{"id": "root", "name": ")" + name + R"(Root"}]})";
}

// Chapters A (own scene), B (environment EnvB, then B), C (own scene) and
// mini-games M0, M1, M2, over a persistent loading screen built in code.
// Each chapter scene holds a StoryManager with the same lists and a
// StoryLoader, as the shipped chapters do.
class StoryManagerTest : public testing_support::GameTest {
protected:
    // A run of JSON members without outer braces, to be spliced into a "fields" object. The event
    // refers to the id "probe", so a scene that uses this text must also contain that object.
    static constexpr const char* kLists = R"(
        "stories": [{"sceneName": "A", "storyName": "First"},
                    {"sceneName": "B", "envScene": "EnvB", "storyName": "Second"},
                    {"sceneName": "C", "storyName": "Third"}],
        "miniGames": [{"sceneName": "M0"}, {"sceneName": "M1"}, {"sceneName": "M2"}],
        "onAllStoriesCompleted": [{"target": {"ref": "probe", "component": "StoryProbe"}, "method": "Hit"}])";

    // The text ends by closing the object list and then the scene, "]}". The test that adds one
    // more object to a scene looks for that last pair, so keep it at the end.
    static std::string StoryScene(const std::string& name) {
        return R"({"objects": [
            {"id": "root", "name": ")" +
               name + R"(Root"},
            {"id": "probe", "name": "Probe", "components": [{"type": "StoryProbe"}]},
            {"id": "story", "name": "Story", "components": [{"type": "StoryManager", "fields": {)" +
               kLists + R"(}},
                                                            {"type": "StoryLoader"}]}]})";
    }

    // The base SetUp comes first because it makes the world and empties the preferences. The
    // loading screen is built last, after Home is in, with its panel, bar, fade and hint as
    // children of one root.
    void SetUp() override {
        GameTest::SetUp();
        // Both classes are named by type in scene files, so they are registered before any scene
        // that uses them is loaded.
        engine::ClassRegistry::Register<StoryProbe>();
        engine::ClassRegistry::Register<CompleteStoryOnAwake>();
        // The list in build.json holds the scenes the tests load. "Home" is just the starting
        // place with a manager in it; the loader's way home ends in "UI", which is why that scene
        // exists.
        WriteContent({{"build.json", R"({"scenes": ["Home", "A", "EnvB", "B", "C", "M0", "M1", "M2", "UI"]})"},
                      {"scenes/UI.json", OneObjectScene("UI")},
                      {"scenes/Home.json", StoryScene("Home")},
                      {"scenes/A.json", StoryScene("A")},
                      {"scenes/EnvB.json", OneObjectScene("EnvB")},
                      {"scenes/B.json", StoryScene("B")},
                      {"scenes/C.json", StoryScene("C")},
                      {"scenes/M0.json", OneObjectScene("M0")},
                      {"scenes/M1.json", OneObjectScene("M1")},
                      {"scenes/M2.json", OneObjectScene("M2")}});
        OpenContent();
        world->Scenes().LoadNow("Home", engine::LoadSceneMode::Single);

        GameObject* root = world->CreateGameObject("Loading");
        // Keeps the root, and its children with it, through single-scene loads. The raw pointers
        // kept by the fixture rely on this, since most tests change the scene and then read the
        // panel or the fade.
        root->AddComponent<DontDestoryOnLoad>();
        GameObject* panelObject = world->CreateGameObject("Panel");
        panelObject->transform()->SetParent(root->transform());
        // Down at first: an active panel is what the tests take as the sign of a load in progress.
        panelObject->SetActive(false);
        GameObject* bar = world->CreateGameObject("Bar");
        bar->transform()->SetParent(panelObject->transform());
        filler = bar->AddComponent<engine::Image>();
        GameObject* fadeObject = world->CreateGameObject("Fade");
        fadeObject->transform()->SetParent(panelObject->transform());
        fade = fadeObject->AddComponent<engine::Image>();
        // Starts at alpha 0, so an alpha still at 0 after a load shows that the fade was not used.
        fade->SetColor(engine::Color(0, 0, 0, 0));
        GameObject* hint = world->CreateGameObject("Hint");
        hint->transform()->SetParent(panelObject->transform());
        screen = root->AddComponent<LoadingScreen>();
        screen->panel = panelObject;
        screen->filler = filler;
        screen->hintText = hint->AddComponent<engine::Text>();
        screen->fadeImage = fade;
        // A straight line from (0, 0) to (1, 1): an input of 0.5 gives 0.5, so the fade follows
        // its progress unchanged.
        screen->fadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        screen->gameHints = {"Hint"};
        panel = panelObject;
    }

    // Fetches the manager on each call because a chapter change replaces it. Dereferences without
    // a check, so a scene with a manager has to be loaded.
    StoryManager& Story() { return *StoryManager::Instance(); }
    // Needs a loaded scene made by StoryScene; without a probe the pointer would be null.
    int ProbeHits() { return world->FindFirstObjectOfType<StoryProbe>()->hits; }
    // Stores progress behind the manager's back, so "A" becomes the key "A_IsCompleted" with no
    // log line or loading. `value` lets a test store something other than 1.
    static void Complete(const char* scene, int value = 1) {
        PlayerPrefs::SetInt(std::string(scene) + StoryManager::kCompletedSuffix, value);
    }
    // Steps until `done` holds; the frames it took (fails past `limit`).
    int StepUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is checked before each step, so one that already holds returns 0 without
        // running a frame. The default limit of 600 frames at 1/60 s is ten seconds of world time.
        // Running out is a non-fatal failure: the calling test goes on.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            world->Step(1.0 / 60.0);
        }
        ADD_FAILURE() << "condition never held";
        return limit;
    }
    bool Loaded(const char* name) { return SceneManager::IsSceneLoaded(name); }
    // The loading panel is down again and nothing more is on its way.
    void SettleLoad() {
        // Waits for the panel to rise first. Right after a request it may still be down, and the
        // second wait would then end at once, before the load had begun.
        StepUntil([&] { return panel->ActiveSelf(); }, 5);
        StepUntil([&] { return !panel->ActiveSelf(); });
    }

    // These four point to objects the world owns; they are set in SetUp and must not be deleted
    // here.
    LoadingScreen* screen = nullptr;
    GameObject* panel = nullptr;
    engine::Image* filler = nullptr;
    engine::Image* fade = nullptr;
};

TEST_F(StoryManagerTest, TheCurrentChapterIsTheFirstNotCompleted) {
    struct Case {
        const char* what;
        int a, b, c;  // stored values; 0 for none
        int index;
        const char* current;
    } cases[] = {
        {"nothing stored", 0, 0, 0, 0, "A"},
        {"only B completed", 0, 1, 0, 0, "A"},
        {"A completed", 1, 0, 0, 1, "B"},
        {"A and B completed", 1, 1, 0, 2, "C"},
        {"a stored 2 is not completed", 2, 0, 0, 0, "A"},
        {"all completed", 1, 1, 1, 3, nullptr},
    };
    // One manager serves all rows without a reload, so its answers have to follow the preferences
    // as they are at the moment of the call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        // A 0 in the table leaves the key out altogether, so these rows test a missing value and
        // not a stored 0.
        if (c.a) Complete("A", c.a);
        if (c.b) Complete("B", c.b);
        if (c.c) Complete("C", c.c);
        EXPECT_EQ(Story().CurrentStoryIndex(), c.index);
        const StoryManager::StoryData* current = Story().CurrentStory();
        if (c.current) {
            ASSERT_TRUE(current);
            EXPECT_EQ(current->sceneName, c.current);
        } else {
            // With all three done the index is 3, one past the last chapter, and there is no
            // chapter to point to.
            EXPECT_EQ(current, nullptr);
        }
    }
}

TEST_F(StoryManagerTest, WithEveryChapterDonePlayAndContinueRaiseAllCompletedAndLoadNothing) {
    Complete("A");
    Complete("B");
    Complete("C");
    // The plain and the forced call behave alike when no chapter is left: each raises the event
    // once, so the count goes 1, then 2.
    Story().LoadCurrentStory();
    EXPECT_EQ(ProbeHits(), 1);
    Story().LoadCurrentStoryForced();
    EXPECT_EQ(ProbeHits(), 2);
    // A load replaces the scene some frames after the request, so the world runs on before the
    // checks that nothing happened.
    Frames(200);
    EXPECT_TRUE(Loaded("Home"));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(StoryManagerTest, AChapterWithoutEnvironmentLoadsAloneOneSecondEachSideWithoutFade) {
    // Unscaled time, because the scaled clock stands still while the game is paused on the next
    // line.
    const double t0 = engine::Time::UnscaledTime();
    engine::Time::SetTimeScale(0.0f);
    Story().LoadCurrentStory();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "a chapter starts unpaused";
    Frames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    const int frames = StepUntil([&] { return Loaded("A"); });
    // A second before the load starts.
    EXPECT_GE(engine::Time::UnscaledTime() - t0, 1.0);
    // 90 frames are 1.5 s at 60 a second. With the check above, the load must start after the
    // first second but without much further delay.
    EXPECT_LT(frames, 90);
    EXPECT_FALSE(Loaded("Home")) << "a single-scene load";
    EXPECT_EQ(fade->GetColor().a, 0.0f) << "the bar, not the fade";
    SettleLoad();
    // Measured from the same `t0`, so this covers the second before the load and the second after
    // it.
    EXPECT_GE(engine::Time::UnscaledTime() - t0, 2.0) << "and a second after";
    EXPECT_EQ(filler->FillAmount(), 1.0f);
}

TEST_F(StoryManagerTest, AChapterWithEnvironmentLoadsItFirstAndAddsTheChapter) {
    Complete("A");
    // Asked from a paused screen: the list load counts scaled time, so it
    // runs at time scale 1.
    engine::Time::SetTimeScale(0.0f);
    // "A" is done, so the current chapter is "B", the one entry in the list with an environment
    // scene.
    Story().LoadCurrentStory();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    bool sawEnvironmentAlone = false;
    // Scaled time this time, read after the call has put the scale back to 1.
    const double t0 = engine::Time::GetTime();
    // The condition also serves as an observer: it is evaluated before every frame, and so catches
    // the passing state in which the environment is in and the chapter is not.
    StepUntil([&] {
        if (Loaded("EnvB") && !Loaded("B")) sawEnvironmentAlone = true;
        return Loaded("EnvB") && Loaded("B") && !panel->ActiveSelf();
    });
    EXPECT_TRUE(sawEnvironmentAlone);
    EXPECT_FALSE(Loaded("Home"));
    // The tolerance of 0.2 s leaves room for about 12 frames on either side.
    EXPECT_NEAR(engine::Time::GetTime() - t0, 2.0, 0.2) << "two seconds in all";
    EXPECT_EQ(fade->GetColor().a, 0.0f);
}

TEST_F(StoryManagerTest, MiniGamesLoadByIndexFallingBackOnTheFirst) {
    struct Case {
        int gameNo;
        bool forced;
        const char* loads;
    } cases[] = {{5, false, "M0"}, {2, true, "M2"}, {1, false, "M1"}, {3, false, "M0"}};
    // There are three mini-games, indexes 0 to 2. So 3, the first index past the end, and 5 both
    // fall back to "M0", while 1 and 2 load their own scene.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameNo);
        // Each pass needs Home again: a mini-game scene replaces it and has no StoryManager for
        // Story() to return.
        world->Scenes().LoadNow("Home", engine::LoadSceneMode::Single);
        Story().LoadMiniGame(c.gameNo, c.forced);
        SettleLoad();
        EXPECT_TRUE(Loaded(c.loads));
    }
    world->Scenes().LoadNow("Home", engine::LoadSceneMode::Single);
    // The negative index is tried while the list is still full, so its result doesn't come from an
    // empty list. Index 0 is then tried with nothing left to fall back on.
    Story().LoadMiniGame(-1, false);
    Story().miniGames.clear();
    Story().LoadMiniGame(0, false);
    Frames(200);
    EXPECT_TRUE(Loaded("Home")) << "a negative index or no mini-games loads nothing";
    EXPECT_FALSE(panel->ActiveSelf());
    // The default of -1 tells a key that was not written from one that holds 0.
    EXPECT_EQ(PlayerPrefs::GetInt("M0_IsCompleted", -1), -1) << "mini-games are never marked";
}

TEST_F(StoryManagerTest, CompletingLogsAndStoresTheChapterAndMovesTheStoryOn) {
    // The chapter has to be loaded, since completing marks the one on screen.
    world->Scenes().LoadNow("A", engine::LoadSceneMode::Single);
    Story().CompleteCurrentStory();
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "CurrentStory A"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("A_IsCompleted", -1), 1);
    EXPECT_EQ(Story().CurrentStory()->sceneName, "B");

    Complete("B");
    Complete("C");
    // Taken as a baseline because the completion of A has already logged a line; what matters is
    // that the next call adds none.
    const int lines = log.Count(engine::LogLevel::Debug, "CurrentStory");
    Story().CompleteCurrentStory();
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "CurrentStory"), lines) << "none left: nothing";
    EXPECT_EQ(PlayerPrefs::GetInt("A_IsCompleted", -1), 1);
}

// The chapter on screen is the one completed, even when an earlier one is
// not done (progress reset during play, a chapter opened directly).
TEST_F(StoryManagerTest, CompletingMarksTheChapterBeingPlayed) {
    // Here the chapter on screen, C, differs from the first one not completed, A, so the checks
    // show which of the two gets marked.
    world->Scenes().LoadNow("C", engine::LoadSceneMode::Single);
    Story().CompleteCurrentStory();
    EXPECT_EQ(PlayerPrefs::GetInt("C_IsCompleted", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("A_IsCompleted", -1), -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "CurrentStory C"), 1);
    EXPECT_EQ(Story().CurrentStory()->sceneName, "A");

    // Outside any chapter (the home scene, a mini-game) nothing is marked.
    for (const char* scene : {"Home", "M1"}) {
        SCOPED_TRACE(scene);
        world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single);
        // "M1" has no manager of its own, and Home already has one. The test therefore keeps the
        // pointer to the one it adds and does not go through Story().
        auto* story = world->CreateGameObject("Lone")->AddComponent<StoryManager>();
        story->stories = {{"A", "", "", nullptr}, {"B", "EnvB", "", nullptr}};
        story->CompleteCurrentStory();
        EXPECT_EQ(PlayerPrefs::GetInt("A_IsCompleted", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetInt("B_IsCompleted", -1), -1);
    }
    // One warning for each of the two scenes; completing C above adds none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no chapter of the story is loaded"), 2);
}

// A chapter with nothing left to play completes from its own creation.
TEST_F(StoryManagerTest, AChapterSceneStillBeingMadeCountsAsBeingPlayed) {
    std::string scene = StoryScene("B");
    // rfind gives the last "]}", which closes the object list, so the new object becomes its last
    // element, after the one with the StoryManager.
    scene.insert(scene.rfind("]}"),
                 R"(, {"id": "done", "name": "Done", "components": [{"type": "CompleteStoryOnAwake"}]})");
    // Rewrites this one file; the build list and the other scenes written by SetUp stay in use.
    WriteContent({{"scenes/B.json", scene}});
    OpenContent();
    world->Scenes().LoadNow("B", engine::LoadSceneMode::Single);
    // Already stored when LoadNow returns, with no frame run in between. A stays unmarked although
    // it comes first in the list.
    EXPECT_EQ(PlayerPrefs::GetInt("B_IsCompleted", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("A_IsCompleted", -1), -1);
}

TEST_F(StoryManagerTest, ResetStartsTheStoryOverAndLeavesOtherProgressAlone) {
    Complete("A");
    Complete("B");
    // Two keys the reset must not touch: one without the suffix, and one that has it but belongs
    // to a mini-game. A reset that went by suffix alone would fail on the second.
    PlayerPrefs::SetInt("Reach the lamp", 1);
    PlayerPrefs::SetInt("M1_IsCompleted", 1);
    Story().ResetStoriesData();
    EXPECT_EQ(Story().CurrentStoryIndex(), 0);
    // The reset stores 0 and does not delete the key: a missing key would give the default, -1.
    EXPECT_EQ(PlayerPrefs::GetInt("A_IsCompleted", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Reach the lamp", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("M1_IsCompleted", 0), 1);
}

// The end of a chapter's objectives: complete, then load. The manager is the
// one of the scene now loaded, found again after each scene change.
TEST_F(StoryManagerTest, TheLoaderCompletesThenLoadsTheNextChapter) {
    world->Scenes().LoadNow("A", engine::LoadSceneMode::Single);
    // A Ref and not a raw pointer, so that it can be asked later whether the manager still exists.
    engine::Ref<StoryManager> inA = StoryManager::Instance();
    StoryLoader* loader = world->FindFirstObjectOfType<StoryLoader>();
    // The order matters: loading picks the first chapter not completed, so loading before
    // completing would choose A again.
    loader->Listener_CompleteCurrentStory();
    loader->Listener_LoadCurrentStory();
    StepUntil([&] { return Loaded("B") && !panel->ActiveSelf(); });
    EXPECT_TRUE(Loaded("EnvB"));
    EXPECT_FALSE(inA) << "gone with its scene";
    ASSERT_TRUE(StoryManager::Instance());
    EXPECT_EQ(Story().CurrentStory()->sceneName, "B");

    // The loader is looked up again because the first one went away with scene A.
    world->FindFirstObjectOfType<StoryLoader>()->Listener_CompleteCurrentStory();
    EXPECT_EQ(PlayerPrefs::GetInt("B_IsCompleted", 0), 1);
    EXPECT_EQ(Story().CurrentStory()->sceneName, "C");
}

// What the chapters bind "all completed" to: home, by fade, unpaused.
TEST_F(StoryManagerTest, TheLoaderGoesHomeByFadeAndUnpauses) {
    world->Scenes().LoadNow("C", engine::LoadSceneMode::Single);
    engine::Time::SetTimeScale(0.0f);
    world->FindFirstObjectOfType<StoryLoader>()->Listener_LoadHome();
    float mostFade = 0.0f;
    StepUntil([&] {
        // Keeps the highest alpha seen over all frames, as a reading taken at the end could miss a
        // fade that is already over.
        mostFade = std::max(mostFade, fade->GetColor().a);
        return Loaded("UI") && !panel->ActiveSelf();
    });
    EXPECT_GT(mostFade, 0.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(StoryManagerTest, ListsWithoutASceneOrWithAChapterTwiceAreContentErrors) {
    struct Case {
        const char* lists;
        const char* error;
    } cases[] = {
        {R"("stories": [{"sceneName": "A"}, {"envScene": "EnvB"}])", "\"stories\"[1] has no sceneName"},
        {R"("miniGames": [{"sceneName": ""}])", "\"miniGames\"[0] has no sceneName"},
        {R"("stories": [{"sceneName": "A"}, {"sceneName": "B"}, {"sceneName": "A", "envScene": "EnvB"}])",
         "\"stories\"[2] repeats the chapter \"A\" of \"stories\"[0]"},
    };
    // The number in each message counts from 0, so "[1]" is the second entry. The last row repeats
    // "A" with a different environment, which shows that the scene name alone decides what a
    // repeat is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The new build list names "Bad", and the content is opened again before the load so that
        // the changed files are the ones read.
        WriteContent({{"scenes/Bad.json", std::string(R"({"objects": [{"id": "s", "name": "Story", "components": [
            {"type": "StoryManager", "fields": {)") +
                                              c.lists + "}}]}]}"},
                      {"build.json", R"({"scenes": ["Home", "Bad"]})"}});
        OpenContent();
        std::string what;
        try {
            world->Scenes().LoadNow("Bad", engine::LoadSceneMode::Single);
        } catch (const engine::ContentError& e) {
            // If nothing is thrown, `what` stays empty and both searches below fail, so a missing
            // error doesn't pass unnoticed.
            what = e.what();
        }
        // The message has to lead to the place in the content: file, object and component come
        // before the error itself.
        EXPECT_NE(what.find("Bad.json: object \"Story\": component StoryManager: "), std::string::npos) << what;
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
}

TEST_F(StoryManagerTest, InstanceIsNoneWithoutAManagerAndTheLoaderSaysSo) {
    // "M0" holds a single object without components, so this load leaves the world with no
    // manager.
    world->Scenes().LoadNow("M0", engine::LoadSceneMode::Single);
    EXPECT_FALSE(StoryManager::Instance());
    StoryLoader* loader = world->CreateGameObject("Loader")->AddComponent<StoryLoader>();
    loader->Listener_LoadCurrentStory();
    loader->Listener_CompleteCurrentStory();
    loader->Listener_LoadHome();
    // Three calls but two errors: loading and completing need the manager, going home does not.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no StoryManager"), 2);
}

}  // namespace

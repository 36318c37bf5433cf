/*
 * Runs the loading screen against small scenes written to a content folder, and the first-scene
 * loader and the text changer with it. An open call shows the panel, waits, loads, waits again and
 * then hides the panel, reporting progress either as a bar or as the opacity of a fade image. The
 * tests step frames of 1/60 s and sample fill, text and loaded scenes as they go. Timing checks
 * depend on which clock an operation counts, so several tests change the time scale. The last
 * tests cover what happens to a request made while another load is running.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/DontDestoryOnLoad.h"
#include "game/flow/InitialSceneLoader.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/TextChanger.h"

using engine::GameObject;
using engine::SceneManager;

namespace {
// The text lives in one static string, so the returned pointer is good until the next call and a
// caller has to copy it before asking again. OneObjectScene("A") gives a scene holding a single
// object named "ARoot".
const char* OneObjectScene(const char* name) {
    static std::string s;
    s = std::string("{\"objects\": [{\"id\": \"root\", \"name\": \"") + name + "Root\"}]}";
    return s.c_str();
}
}  // namespace

// A persistent loading screen built in code over a content folder with the
// scenes A, B and UI.
class LoadingScreenTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteContent({{"build.json", R"({"scenes": ["Boot", "A", "B", "UI"]})"},
                      {"scenes/Boot.json", OneObjectScene("Boot")},
                      {"scenes/A.json", OneObjectScene("A")},
                      {"scenes/B.json", OneObjectScene("B")},
                      {"scenes/UI.json", OneObjectScene("UI")}});
        OpenContent();
        // Boot is the scene in place before each test; whether it is still loaded later tells a
        // replacing load from an additive one.
        world->Scenes().LoadNow("Boot", engine::LoadSceneMode::Single);

        GameObject* root = world->CreateGameObject("Loading");
        // Keeps the root, and the panel below it, alive when a single-mode load replaces the
        // scene.
        root->AddComponent<DontDestoryOnLoad>();
        panel = world->CreateGameObject("Panel");
        panel->transform()->SetParent(root->transform());
        panel->SetActive(false);
        auto child = [&](const char* name) {
            GameObject* g = world->CreateGameObject(name);
            g->transform()->SetParent(panel->transform());
            return g;
        };
        bar = child("Bar");
        filler = bar->AddComponent<engine::Image>();
        filler->SetFillAmount(0.0f);
        GameObject* hint = child("Hint");
        hintText = hint->AddComponent<engine::Text>();
        fade = child("Fade")->AddComponent<engine::Image>();
        // Distinct colour channels with zero opacity, so a test can tell that fading changes the
        // opacity and leaves the colour alone.
        fade->SetColor(engine::Color(0.1f, 0.2f, 0.3f, 0.0f));

        screen = root->AddComponent<LoadingScreen>();
        screen->panel = panel;
        screen->filler = filler;
        screen->hintText = hintText;
        screen->fadeImage = fade;
        screen->fadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);  // opacity equals progress
        // A single hint makes the choice predictable. The screen shows it in capitals, so tests
        // look for "LOOK UP".
        screen->gameHints = {"Look up"};
        // These two are hidden while fading and shown in bar mode. The fade image is not among
        // them because it has to stay visible during a fade.
        screen->objectsToDisableOnFade = {bar, hint};
    }

    // Steps frames until the condition holds (at most `limit` frames).
    int StepUntil(const std::function<bool()>& done, int limit = 1000) {
        // The condition is checked before each step, so one that already holds returns 0 without
        // advancing time. It is called once per frame, which several tests use to record samples.
        // Running out of frames records a failure but does not abort the test.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            world->Step(1.0 / 60.0);
        }
        ADD_FAILURE() << "condition never held";
        return limit;
    }
    bool Loaded(const char* name) { return SceneManager::IsSceneLoaded(name); }

    GameObject* panel = nullptr;
    GameObject* bar = nullptr;
    engine::Image* filler = nullptr;
    engine::Image* fade = nullptr;
    engine::Text* hintText = nullptr;
    LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, RegistersItselfAndKeepsTheScreenAwake) {
    EXPECT_EQ(LoadingScreen::Instance().Get(), screen);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);
}

TEST_F(LoadingScreenTest, OneArgumentOpenFadesOverOneSecondEachSideAndHides) {
    screen->OpenScene("UI");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(hintText->GetText(), "INITIALIZING");
    EXPECT_FALSE(bar->ActiveSelf());  // fade mode hides the bar objects
    StepUntil([&] { return Loaded("UI"); });
    EXPECT_EQ(filler->FillAmount(), 0.0f);  // the bar is left alone in fade mode
    // One of the two seconds has passed when the scene is in, and the linear curve turns half the
    // progress into an opacity of 0.5.
    EXPECT_NEAR(fade->GetColor().a, 0.5f, 0.05f);
    EXPECT_EQ(fade->GetColor().r, 0.1f);  // only the opacity moves
    StepUntil([&] { return !panel->ActiveSelf(); });
    // One second on each side of the load, plus the few frames that the load itself takes.
    EXPECT_NEAR(engine::Time::UnscaledTime(), 2.1, 0.1);
    EXPECT_GE(fade->GetColor().a, 1.0f - 1e-4f);
    EXPECT_FALSE(Loaded("Boot"));  // single mode replaced it
    EXPECT_TRUE(screen->gameObject()->ActiveInHierarchy());  // the persistent object survived
}

TEST_F(LoadingScreenTest, ClockProgressHoldsDuringTheLoadAndHidesBeforeTheAction) {
    std::vector<float> progress;
    bool panelWasHidden = false;
    int calls = 0;
    // Gives the clock a frame of 1/60 s to report, which the first step inside the call then
    // counts: (1/60) / 2 ≈ 0.0083 of the bar.
    Frames(1);
    screen->OpenScene("A", 1, 1, false, true,
                      [&] {
                          ++calls;
                          panelWasHidden = !panel->ActiveSelf();
                      },
                      false);
    EXPECT_TRUE(bar->ActiveSelf());  // bar mode shows them
    // The first step, inside the call, already counts this frame's real time.
    EXPECT_NEAR(filler->FillAmount(), (1.0f / 60.0f) / 2.0f, 1e-5f);
    float atLoadStart = -1;
    int loadingFrames = 0;
    for (int i = 0; i < 200 && calls == 0; ++i) {
        world->Step(1.0 / 60.0);
        progress.push_back(filler->FillAmount());
        // The hint is on show while the scene loads, so these frames mark the loading phase. The
        // first one fixes the fill, and the later ones must match it exactly.
        if (hintText->GetText() == "LOOK UP") {
            if (atLoadStart < 0) atLoadStart = filler->FillAmount();
            EXPECT_EQ(filler->FillAmount(), atLoadStart) << "the bar moved while the scene loaded";
            ++loadingFrames;
        }
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(panelWasHidden);
    // The load starts after the first of two one-second waits, which is half of the bar.
    EXPECT_NEAR(atLoadStart, 0.5f, 0.02f);
    EXPECT_GT(loadingFrames, 1);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(fade->GetColor().a, 0.0f);  // the fade is left alone in bar mode
}

TEST_F(LoadingScreenTest, LoadBasedProgressWaitsThenFollowsTheLoadAndShowsFinalizing) {
    screen->OpenScene("A", 0.5f, 0.5f, true, true, {}, false);
    // With load-driven progress the opening delay does not move the bar: it is still at 0 after
    // the whole half second.
    world->RunFor(0.5, 1.0 / 60.0);
    EXPECT_EQ(filler->FillAmount(), 0.0f);
    std::vector<float> during;
    StepUntil([&] {
        // The sample is taken before the check, so the last entry belongs to the frame in which
        // the scene was found loaded.
        during.push_back(filler->FillAmount());
        return Loaded("A");
    });
    EXPECT_GT(during.back(), 0.3f);  // followed the load's own progress over 0.9
    world->Step(1.0 / 60.0);
    EXPECT_EQ(hintText->GetText(), "FINALIZING");
    // The clock starts at the change of text, so what is measured is the closing delay of 0.5 s
    // without the load.
    double finalizingAt = engine::Time::UnscaledTime();
    StepUntil([&] { return !panel->ActiveSelf(); });
    EXPECT_NEAR(engine::Time::UnscaledTime() - finalizingAt, 0.5, 0.05);
}

TEST_F(LoadingScreenTest, CompletesWhileTheGameIsPaused) {
    // At scale 0 the scaled clock stands still, so the waits can end only if they count real time.
    engine::Time::SetTimeScale(0.0f);
    bool done = false;
    screen->OpenScene("UI", 1, 1, false, true, [&] { done = true; }, true);
    // 400 frames are about 6.7 s, ample for two one-second waits and the load.
    StepUntil([&] { return done; }, 400);
    EXPECT_TRUE(Loaded("UI"));
}

TEST_F(LoadingScreenTest, SceneListSplitsItsBudgetAroundEachLoad) {
    std::vector<std::pair<double, float>> samples;
    bool done = false;
    screen->OpenScenes({"A", "B"}, 2.0f, true, [&] { done = true; }, false);
    // Measured in scaled time, the clock that a list load counts.
    double t0 = engine::Time::GetTime();
    bool sawAOnly = false;
    StepUntil([&] {
        samples.push_back({engine::Time::GetTime() - t0, filler->FillAmount()});
        // There has to be a moment with A loaded and B not, which shows that the scenes are loaded
        // one after the other.
        if (Loaded("A") && !Loaded("B")) sawAOnly = true;
        return done;
    });
    EXPECT_TRUE(sawAOnly);
    EXPECT_TRUE(Loaded("A") && Loaded("B"));  // B was added to A
    EXPECT_FALSE(Loaded("Boot"));
    for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_GE(samples[i].second, samples[i - 1].second);
    // Returns the fill of the first sample at or after t, or the last sample when t lies beyond
    // them.
    auto at = [&](double t) {
        for (auto& [time, v] : samples)
            if (time >= t) return v;
        return samples.back().second;
    };
    // Two seconds over two scenes give each 1 s, half of it before its load. After 0.5 s the bar
    // stands at 0.5 / 2 = 0.25.
    EXPECT_NEAR(at(0.5), 0.25f, 0.03f);
    EXPECT_EQ(filler->FillAmount(), 1.0f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(hintText->GetText(), "INITIALIZING");  // no hint and no "Finalizing" here
}

TEST_F(LoadingScreenTest, SceneListProgressStandsStillAtEachLoad) {
    struct Sample {
        float fill;
        bool a, b;
    };
    std::vector<Sample> samples;
    bool done = false;
    screen->OpenScenes({"A", "B"}, 2.0f, true, [&] { done = true; }, false);
    StepUntil([&] {
        samples.push_back({filler->FillAmount(), Loaded("A"), Loaded("B")});
        return done;
    });
    // Half-slots of 0.5 s: each load starts at a quarter mark and holds it
    // over the frames it takes.
    struct Load {
        // A pointer to the flag lets one loop check both loads.
        bool Sample::*loaded;
        float heldAt;
    };
    for (const Load& load : {Load{&Sample::a, 0.25f}, Load{&Sample::b, 0.75f}}) {
        // Finds the first sample in which the scene is loaded. The two samples before it must
        // exist, as they are compared below.
        std::size_t i = 0;
        while (i < samples.size() && !(samples[i].*load.loaded)) ++i;
        ASSERT_GE(i, 2u);
        ASSERT_LT(i, samples.size());
        // A is reached after 0.5 of 2 s, a fill of 0.25, and B after 1.5 of 2 s, a fill of 0.75.
        EXPECT_NEAR(samples[i].fill, load.heldAt, 0.01f);
        // Exact equality is intended: the bar is not advanced at all over these frames, so there
        // is no rounding to allow for.
        EXPECT_EQ(samples[i - 1].fill, samples[i].fill);
        EXPECT_EQ(samples[i - 2].fill, samples[i].fill);
    }
}

// Scene loads count real time (they must finish with the game paused); the
// list load counts scaled time. At half speed the difference shows.
TEST_F(LoadingScreenTest, EachOperationCountsItsOwnClock) {
    struct Case {
        const char* name;
        std::function<void(LoadingScreen&, LoadingScreen::Action)> start;
        // How long the operation takes in real time at half speed. The first three count real time
        // and need their nominal 2 s; the list counts scaled time, so its 2 s take 4.
        double realSeconds;
    };
    const Case cases[] = {
        {"clock-driven scene", [](LoadingScreen& s, auto done) { s.OpenScene("A", 1, 1, false, true, done, false); },
         2.0},
        {"load-driven scene", [](LoadingScreen& s, auto done) { s.OpenScene("A", 1, 1, true, true, done, false); },
         2.0},
        {"timed show", [](LoadingScreen& s, auto done) { s.ShowLoading(2.0f, true, done, false); }, 2.0},
        {"scene list", [](LoadingScreen& s, auto done) { s.OpenScenes({"A"}, 2.0f, true, done, false); }, 4.0},
    };
    engine::Time::SetTimeScale(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        const double start = engine::Time::UnscaledTime();
        c.start(*screen, [&] { done = true; });
        // Waiting until the action has run also keeps the local flag alive for as long as the
        // action refers to it.
        StepUntil([&] { return done; });
        // Both scene loads spend a few frames loading on top of their waits.
        EXPECT_NEAR(engine::Time::UnscaledTime() - start, c.realSeconds, 0.12);
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(LoadingScreenTest, TimedShowCallsBackAfterItsDelayBeforeHiding) {
    bool panelShownAtCallback = false;
    double calledAt = -1;
    screen->ShowLoading(2.0f, true,
                        [&] {
                            calledAt = engine::Time::UnscaledTime();
                            // The order is the reverse of a scene load, where the panel is already
                            // hidden when the action runs. Here the panel is still up during the
                            // callback and is hidden later in the same frame.
                            panelShownAtCallback = panel->ActiveSelf();
                        },
                        false);
    EXPECT_EQ(hintText->GetText(), "LOOK UP");
    StepUntil([&] { return calledAt >= 0; });
    EXPECT_NEAR(calledAt, 2.0, 0.05);
    EXPECT_TRUE(panelShownAtCallback);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(LoadingScreenTest, TimedShowWithoutAPositiveDelayEndsAfterOneFrame) {
    for (float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        int calls = 0;
        screen->ShowLoading(delay, true, [&] { ++calls; }, false);
        // The action must not run inside the call, even with nothing to wait for; one frame later
        // it has run once and the bar has gone straight to full.
        EXPECT_EQ(calls, 0);  // it waits one frame like any show
        Frames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(filler->FillAmount(), 1.0f);
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

TEST_F(LoadingScreenTest, NoHintsKeepsInitializingAndLogsAnError) {
    screen->gameHints.clear();
    screen->OpenScene("A", 0, 0, false, true, {}, false);
    // Without a pre-delay the hint is due inside the call.
    EXPECT_EQ(hintText->GetText(), "INITIALIZING");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no game hints"));
    // A missing hint is reported but does not stop the load.
    StepUntil([&] { return Loaded("A"); });
}

TEST_F(LoadingScreenTest, UnknownSceneIsAnErrorAndTheActionDoesNotRun) {
    struct Case {
        const char* name;
        std::function<void(LoadingScreen&, LoadingScreen::Action)> start;
    };
    const Case cases[] = {
        {"clock-driven scene",
         [](LoadingScreen& s, auto done) { s.OpenScene("Nowhere", 0, 0, false, true, done, false); }},
        {"load-driven scene", [](LoadingScreen& s, auto done) { s.OpenScene("Nowhere", 0, 0, true, true, done, false); }},
        {"second scene of a list",
         [](LoadingScreen& s, auto done) { s.OpenScenes({"A", "Nowhere"}, 0.2f, true, done, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        bool done = false;
        c.start(*screen, [&] { done = true; });
        // 30 frames are half a second, longer than the list's whole budget of 0.2 s, so an action
        // that was going to run would have done so by now.
        Frames(30);
        EXPECT_FALSE(done);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nowhere"));
        // The panel must not stay up after a failure, and the next case needs the screen free
        // again.
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

TEST_F(LoadingScreenTest, FirstSceneLoaderRespectsItsSwitches) {
    auto* loader = world->CreateGameObject("Starter")->AddComponent<InitialSceneLoader>();
    loader->sceneName = "B";
    // The switches are set before the first frame, in time for the loader to see them when it
    // starts.
    loader->callOnStart = false;
    loader->viaLoadingScreen = false;
    loader->mode = engine::LoadSceneMode::Additive;
    Frames(5);
    EXPECT_FALSE(Loaded("B"));
    loader->Listener_StartScene();
    // Without the loading screen there are no delays, so one frame is enough for the scene to be
    // in.
    Frames(1);
    EXPECT_TRUE(Loaded("B"));
    EXPECT_TRUE(Loaded("Boot"));  // added, not replaced
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(LoadingScreenTest, FirstSceneLoaderOpensThroughTheLoadingScreenOnStart) {
    auto* loader = world->CreateGameObject("Starter")->AddComponent<InitialSceneLoader>();
    loader->sceneName = "UI";
    // The opening and closing delays add up to the 0.75 s expected below; the tolerance covers the
    // frames spent loading.
    loader->preDelay = 0.5f;
    loader->postDelay = 0.25f;
    loader->byFade = false;
    const double start = engine::Time::UnscaledTime();
    Frames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(bar->ActiveSelf());  // its byFade reached the loading screen
    StepUntil([&] { return !panel->ActiveSelf(); });
    EXPECT_TRUE(Loaded("UI"));
    EXPECT_NEAR(engine::Time::UnscaledTime() - start, 0.75, 0.12);  // and so did its delays
}

TEST_F(LoadingScreenTest, FirstSceneLoaderWithoutCallOnStartWaitsForItsListener) {
    auto* loader = world->CreateGameObject("Starter")->AddComponent<InitialSceneLoader>();
    loader->sceneName = "UI";
    loader->callOnStart = false;
    Frames(5);
    EXPECT_FALSE(panel->ActiveSelf());
    // The panel is up as soon as the call returns, with no frame needed in between.
    loader->Listener_StartScene();
    EXPECT_TRUE(panel->ActiveSelf());
    StepUntil([&] { return Loaded("UI"); });
}

class TextChangerTest : public testing_support::GameTest {};

TEST_F(TextChangerTest, ShowsEachEntryForItsDelayInRealTime) {
    struct Case {
        bool loop;
        std::vector<std::pair<double, std::string>> expect;  // (real seconds, text)
    };
    // A is shown from 0 to 1 s and B from 1 to 3 s. When looping, A returns at 3 s, hence B at 2.9
    // and A at 3.1, and B follows again at 4. Without the loop B simply stays, even at 10 s.
    std::vector<Case> cases = {
        {true, {{0.5, "A"}, {1.5, "B"}, {2.9, "B"}, {3.1, "A"}, {4.1, "B"}}},
        {false, {{0.5, "A"}, {1.5, "B"}, {3.1, "B"}, {10.0, "B"}}},
    };
    for (const auto& c : cases) {
        auto* g = world->CreateGameObject("Label");
        auto* label = g->AddComponent<engine::Text>();
        auto* changer = g->AddComponent<TextChanger>();
        changer->texts = {{"A", 1.0f}, {"B", 2.0f}};
        changer->loop = c.loop;
        changer->textComponent = label;
        engine::Time::SetTimeScale(0.0f);  // real time drives it
        double start = engine::Time::UnscaledTime();
        // Steps up to each checkpoint in 0.05 s frames. The 1e-9 allows for rounding in the summed
        // time, which could otherwise cost one step too many.
        for (const auto& [t, text] : c.expect) {
            while (engine::Time::UnscaledTime() - start < t - 1e-9) world->Step(0.05);
            EXPECT_EQ(label->GetText(), text) << "loop " << c.loop << " at " << t;
        }
        engine::Time::SetTimeScale(1.0f);
        // Each case ends with its label and changer removed at once, so the next one starts with
        // its own pair.
        world->DestroyImmediate(g);
    }
}

// A double press of home, exit or restart loads once: while a load runs the
// next one is refused with a warning; once it is over (its completion action
// included) the next one goes.
TEST_F(LoadingScreenTest, ASecondLoadWhileOneRunsIsRefusedWithAWarning) {
    int firstDone = 0, refusedDone = 0;
    screen->OpenScene("A", 0.2f, 0.2f, false, true, [&] { ++firstDone; }, true);
    // Both refusals come while A is not yet loaded. A single open and a list open give the same
    // warning with the name of the scene they wanted, hence the count of 2.
    screen->OpenScene("B", 0.2f, 0.2f, false, true, [&] { ++refusedDone; }, true);
    screen->OpenScenes({"B"}, 0.2f, true, [&] { ++refusedDone; }, true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "A scene is already loading; not opening \"B\""), 2);
    StepUntil([&] { return firstDone == 1; });
    // One more second gives a request that was wrongly kept the time to open.
    Frames(60);
    EXPECT_TRUE(Loaded("A"));
    EXPECT_FALSE(Loaded("B"));
    EXPECT_EQ(refusedDone, 0);

    // A completion action may open the next scene at once.
    bool chained = false;
    // The action runs after the screen has been freed, so the inner open is accepted and not
    // refused as a second load.
    screen->OpenScene("B", 0, 0, false, true, [&] { screen->OpenScene("UI", 0, 0, false, true, [&] { chained = true; }, true); },
                      true);
    StepUntil([&] { return chained; });
    EXPECT_TRUE(Loaded("UI"));

    // A failed load frees the screen too.
    log.Clear();
    // After the failure the same screen has to accept a new load; the cleared log makes sure that
    // no earlier warning is counted.
    screen->OpenScene("Nowhere", 0, 0, false, true, {}, true);
    Frames(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nowhere"));
    screen->OpenScene("A", 0, 0, false, true, {}, true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "already loading"), 0);
    StepUntil([&] { return Loaded("A"); });
}

// A scene that asks for the next one as it starts (a chapter with nothing
// left to play) is not lost to the load that brought it in: the first such
// request opens once that load ends, later ones are refused as before.
TEST_F(LoadingScreenTest, ARequestMadeOnceTheScenesAreInOpensWhenTheLoadEnds) {
    int firstDone = 0, keptDone = 0, refusedDone = 0;
    // A list of one scene with 0.4 s has 0.2 s on each side of the load, which leaves a closing
    // delay in which to make the next requests.
    screen->OpenScenes({"A"}, 0.4f, true, [&] { ++firstDone; }, true);
    StepUntil([&] { return Loaded("A"); });
    ASSERT_EQ(firstDone, 0) << "still in its closing delay";
    // A is already in, so this request is kept rather than refused. There is room for one: the UI
    // request after it gets the warning, and the count of 1 shows that B got none.
    screen->OpenScene("B", 0.1f, 0.1f, false, true, [&] { ++keptDone; }, true);
    screen->OpenScene("UI", 0.1f, 0.1f, false, true, [&] { ++refusedDone; }, true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "already loading"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not opening \"UI\""));
    EXPECT_FALSE(Loaded("B"));
    // B opens by itself once the first load has ended and its action has run; the test makes no
    // further call for it.
    StepUntil([&] { return keptDone == 1; });
    EXPECT_EQ(firstDone, 1) << "the first load's own completion came first";
    EXPECT_TRUE(Loaded("B"));
    // Half a second is longer than the 0.2 s of delays that the refused request asked for, so UI
    // would have appeared by now if it had been kept.
    Frames(30);
    EXPECT_FALSE(Loaded("UI"));
    EXPECT_EQ(refusedDone, 0);
}

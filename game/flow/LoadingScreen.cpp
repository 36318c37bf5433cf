/*
 * Runs scene loads as coroutines behind a panel with a progress bar or a fading image. OpenScene
 * and OpenScenes show the panel and keep their routine in loading_; a request made while that runs
 * is either held in next_ or dropped by RefuseWhileLoading. The routine fills the bar over its
 * delays, awaits the load and ends in Finish, which calls back and then starts a held request; a
 * failed load ends in FailLoad instead. ShowLoading uses the same panel but loads no scene and
 * leaves loading_ alone.
 */
#include "game/flow/LoadingScreen.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextUtility.h"

#include <algorithm>

using engine::Time;
using engine::WaitForFrame;
using engine::WaitForSecondsRealtime;

void LoadingScreen::Bind(engine::ClassBuilder<LoadingScreen>& b) {
    // The cast at the end of the chain picks the one-string overload of OpenScene, since the name
    // alone is ambiguous.
    b.Field("panel", &LoadingScreen::panel)
        .Field("filler", &LoadingScreen::filler)
        .Field("hintText", &LoadingScreen::hintText)
        .Field("fadeCurve", &LoadingScreen::fadeCurve)
        .Field("fadeImage", &LoadingScreen::fadeImage)
        .Field("gameHints", &LoadingScreen::gameHints)
        .Field("objectsToDisableOnFade", &LoadingScreen::objectsToDisableOnFade)
        .Handler("OpenScene", static_cast<void (LoadingScreen::*)(const std::string&)>(&LoadingScreen::OpenScene));
}

engine::Ref<LoadingScreen> LoadingScreen::Instance() {
    return engine::SceneInstance<LoadingScreen>::Get();
}

void LoadingScreen::Awake() {
    engine::SceneInstance<LoadingScreen>::Register(*this);
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void LoadingScreen::OpenScene(const std::string& sceneName, float preDelay, float postDelay, bool basedOnSceneLoading,
                              bool autoHide, Action onLoadingComplete, bool byFade) {
    // The lambda copies the arguments, so a held request can be replayed after the caller's
    // strings are gone.
    if (RefuseWhileLoading("\"" + sceneName + "\"", [=, this] {
            OpenScene(sceneName, preDelay, postDelay, basedOnSceneLoading, autoHide, onLoadingComplete, byFade);
        }))
        return;
    // Reset before the routine starts, because the routine sets it later. Until then a further
    // request is dropped, not held.
    scenesIn_ = false;
    if (panel) panel->SetActive(true);
    loading_ = StartCoroutine(
        LoadScene(sceneName, preDelay, postDelay, basedOnSceneLoading, autoHide, std::move(onLoadingComplete), byFade));
}

void LoadingScreen::OpenScene(const std::string& sceneName) {
    OpenScene(sceneName, 1.0f, 1.0f, false, true, {}, true);
}

void LoadingScreen::OpenScenes(const std::vector<std::string>& sceneNames, float maxDelay, bool autoHide,
                               Action onLoadingComplete, bool byFade,
                               bool /*forceReload: every listed scene loads anyway*/) {
    std::string what;
    // Builds a quoted list for the log: the names A and B become "A", "B".
    for (const std::string& name : sceneNames) what += (what.empty() ? "\"" : ", \"") + name + "\"";
    if (RefuseWhileLoading(what, [=, this] { OpenScenes(sceneNames, maxDelay, autoHide, onLoadingComplete, byFade); }))
        return;
    scenesIn_ = false;
    if (panel) panel->SetActive(true);
    loading_ = StartCoroutine(LoadScenes(sceneNames, maxDelay, autoHide, std::move(onLoadingComplete), byFade));
}

// The routine is not kept in loading_, so a timed show neither blocks a scene load nor is refused
// during one; if they overlap, both drive the same panel and bar.
void LoadingScreen::ShowLoading(float delay, bool autoHide, Action onLoadingComplete, bool byFade) {
    if (panel) panel->SetActive(true);
    StartCoroutine(TimedShow(delay, autoHide, std::move(onLoadingComplete), byFade));
}

// Real time throughout, so a load started with the game paused still completes.
engine::Routine LoadingScreen::LoadScene(std::string sceneName, float preDelay, float postDelay,
                                         bool basedOnSceneLoading, bool autoHide, Action onLoadingComplete,
                                         bool byFade) {
    ShowText("Initializing");
    float elapsed = 0.0f;
    const float total = preDelay + postDelay;
    SetBarObjects(byFade);
    SetUpProgressBar(byFade, 0.0f);

    std::shared_ptr<engine::AsyncOperation> load;
    if (basedOnSceneLoading) {
        co_await WaitForSecondsRealtime{preDelay};
        ShowRandomHint();
        load = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
        scenesIn_ = true;  // the scene starts up inside this load and may ask for the next
        // Runs beside the await below. The two routines share the operation through its shared
        // pointer, so it lives as long as either needs it.
        StartCoroutine(ShowLoadProgress(load, byFade));
        co_await load;
        if (load->Failed()) {
            FailLoad(sceneName, *load, autoHide);
            co_return;
        }
        ShowText("Finalizing");
        co_await WaitForSecondsRealtime{postDelay};
    } else {
        // With both delays at 1 s the bar climbs to about 0.5 here, stands still while the load is
        // awaited, and climbs to about 1 in the second loop. With both at 0 neither loop runs, so
        // nothing is divided by a total of 0.
        while (elapsed < preDelay) {
            elapsed += Time::UnscaledDeltaTime();
            SetUpProgressBar(byFade, elapsed / total);
            co_await WaitForFrame{};
        }
        ShowRandomHint();
        load = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
        scenesIn_ = true;  // the scene starts up inside this load and may ask for the next
        co_await load;
        if (load->Failed()) {
            FailLoad(sceneName, *load, autoHide);
            co_return;
        }
        ShowText("Finalizing");
        while (elapsed < total) {
            elapsed += Time::UnscaledDeltaTime();
            SetUpProgressBar(byFade, elapsed / total);
            co_await WaitForFrame{};
        }
    }
    Finish(autoHide, onLoadingComplete);
}

// Scaled time: its callers start it only while the game runs at normal speed.
engine::Routine LoadingScreen::LoadScenes(std::vector<std::string> sceneNames, float maxDelay, bool autoHide,
                                          Action onLoadingComplete, bool byFade) {
    ShowText("Initializing");
    const std::size_t n = sceneNames.size();
    SetBarObjects(byFade);
    SetUpProgressBar(byFade, 0.0f);
    if (n > 0) {
        // Each scene gets two slots, one before its load and one after. With maxDelay 4 and 2
        // scenes a slot is 1 s: the bar goes from 0 to 0.25, waits for the first load, goes on to
        // 0.5, and repeats this over the second half. Loading time comes on top of maxDelay.
        const float slot = maxDelay / (2.0f * static_cast<float>(n));
        const float count = static_cast<float>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const float base = static_cast<float>(i);
            float elapsed = 0.0f;
            while (elapsed < slot) {
                elapsed += Time::DeltaTime();
                // The last frame usually carries elapsed past slot, so the clamp keeps the final
                // scene's value from exceeding 1.
                SetUpProgressBar(byFade, std::clamp((base + 0.5f * elapsed / slot) / count, 0.0f, 1.0f));
                co_await WaitForFrame{};
            }
            // The first scene replaces what is loaded and the later ones join it.
            auto mode = i == 0 ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive;
            auto load = engine::SceneManager::LoadSceneAsync(sceneNames[i], mode);
            // True only for the last scene: a request made during an earlier load is dropped,
            // since the rest of the list is still to come.
            scenesIn_ = i + 1 == n;
            co_await load;
            if (load->Failed()) {
                // One failure ends the whole list. Later scenes are not tried, and nothing here
                // unloads those already in.
                FailLoad(sceneNames[i], *load, autoHide);
                co_return;
            }
            elapsed = 0.0f;
            while (elapsed < slot) {
                elapsed += Time::DeltaTime();
                SetUpProgressBar(byFade, std::clamp((base + 0.5f + 0.5f * elapsed / slot) / count, 0.0f, 1.0f));
                co_await WaitForFrame{};
            }
        }
    }
    // An empty list comes straight here, so it still fills the bar and reports completion.
    SetUpProgressBar(byFade, 1.0f);
    Finish(autoHide, onLoadingComplete);
}

// The bar follows the load frame by frame while the loading routine awaits it.
engine::Routine LoadingScreen::ShowLoadProgress(std::shared_ptr<engine::AsyncOperation> load, bool byFade) {
    // A reported 0.45 fills half the bar. This loop only watches the operation; LoadScene awaits
    // it and deals with a failure.
    while (!load->IsDone()) {
        // The load reports 0 to 0.9 while it reads; the bar reaches 1 when the data is in.
        SetUpProgressBar(byFade, load->Progress() / 0.9f);
        co_await WaitForFrame{};
    }
}

engine::Routine LoadingScreen::TimedShow(float delay, bool autoHide, Action onLoadingComplete, bool byFade) {
    ShowRandomHint();
    SetBarObjects(byFade);
    float value = 0.0f;
    // The test comes last so that at least one frame passes before the callback. With a delay of 2
    // s and frames of 0.5 s, a pass adds 0.25 and the fourth ends the loop.
    do {
        // No positive delay means one frame: a negative one would otherwise never fill.
        value += delay > 0.0f ? Time::UnscaledDeltaTime() / delay : 1.0f;
        SetUpProgressBar(byFade, value);
        co_await WaitForFrame{};
    } while (value < 1.0f);
    // The timed show calls back before it hides, unlike the scene loads.
    if (onLoadingComplete) onLoadingComplete();
    if (autoHide && panel) panel->SetActive(false);
}

void LoadingScreen::FailLoad(const std::string& sceneName, const engine::AsyncOperation& load, bool autoHide) {
    // No completion action: the caller asked for a scene it did not get.
    engine::Log::Error("The scene '" + sceneName + "' could not be loaded: " + load.Error(), this);
    // A request held for the end of this load is dropped with it. loading_ needs no reset, as the
    // routine returns right after this call and RefuseWhileLoading asks whether it is still
    // running.
    next_ = {};
    if (autoHide && panel) panel->SetActive(false);
}

// Returns true when the caller must not start its load, whether the request was held or dropped.
// Only one is held: once scenesIn_ is set the first request goes into next_, and a second one gets
// the warning.
bool LoadingScreen::RefuseWhileLoading(const std::string& what, Action retry) {
    if (!loading_.IsRunning()) return false;
    if (scenesIn_ && !next_) {
        engine::Log::Debug("Opening " + what + " once this load ends", this);
        next_ = std::move(retry);
        return true;
    }
    engine::Log::Warning("A scene is already loading; not opening " + what + ".", this);
    return true;
}

void LoadingScreen::Finish(bool autoHide, const Action& onLoadingComplete) {
    // The load is over: a completion action may open the next scene.
    loading_ = {};
    // Hidden before the actions run: one that opens a scene shows the panel again, and hiding it
    // afterwards would cover up that new load.
    if (autoHide && panel) panel->SetActive(false);
    if (onLoadingComplete) onLoadingComplete();
    // next_ is emptied before the call, so the replayed request leaves room for another. If the
    // completion action has already opened a scene, the replay meets RefuseWhileLoading like any
    // other request.
    if (Action next = std::exchange(next_, {})) next();
}

void LoadingScreen::SetUpProgressBar(bool byFade, float value) {
    if (byFade)
        SetUpFadeColor(value);
    else if (filler)
        filler->SetFillAmount(value);
}

void LoadingScreen::SetUpFadeColor(float value) {
    if (!fadeImage) return;
    // The present colour is read back so that only its alpha changes; the curve turns progress
    // into opacity.
    engine::Color c = fadeImage->GetColor();
    c.a = fadeCurve.Evaluate(value);
    fadeImage->SetColor(c);
}

void LoadingScreen::ShowText(const std::string& text) {
    if (hintText) hintText->SetText(engine::ToUpperInvariant(text));
}

void LoadingScreen::ShowRandomHint() {
    if (gameHints.empty()) {
        // Nothing to pick from: keep the text that is showing.
        engine::Log::Error("LoadingScreen has no game hints to show.", this);
        return;
    }
    // The size is passed as the upper end, which must stay excluded: 3 hints allow the indices 0
    // to 2.
    ShowText(gameHints[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(gameHints.size())))]);
}

void LoadingScreen::SetBarObjects(bool byFade) {
    // Set at the start of each run, because the previous one may have used the other mode and left
    // these objects hidden or shown.
    for (auto& o : objectsToDisableOnFade)
        if (o) o->SetActive(!byFade);
}

// Asks the scene manager, not this screen's own state, so scenes opened without the loading screen
// count too.
bool LoadingScreen::IsSceneLoaded(const std::string& sceneName) const {
    return engine::SceneManager::IsSceneLoaded(sceneName);
}

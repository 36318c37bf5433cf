#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The one loading screen through which every scene change made by code goes.
// Each operation shows the panel and runs a routine on this component that
// loads and shows progress as a bar with hints, or as a fade.
class LoadingScreen : public engine::Component {
    ENGINE_COMPONENT(LoadingScreen, engine::Component)

public:
    static void Bind(engine::ClassBuilder<LoadingScreen>& b);
    using Action = std::function<void()>;

    // The registered loading screen; set when the component is created.
    // When that one is gone, the first one in the loaded scenes.
    static engine::Ref<LoadingScreen> Instance();

    // A scene load (OpenScene or OpenScenes) already running refuses the
    // next one with a warning, so a double press loads once. Once its last
    // scene is loading, the first request (one made by that scene as it
    // starts, say a chapter with nothing left to play) is kept and opens
    // when the load ends.
    void OpenScene(const std::string& sceneName, float preDelay, float postDelay, bool basedOnSceneLoading = false,
                   bool autoHide = true, Action onLoadingComplete = {}, bool byFade = true);
    // 1 s before and after, clock progress, hide at the end, fade.
    void OpenScene(const std::string& sceneName);
    void OpenScenes(const std::vector<std::string>& sceneNames, float maxDelay, bool autoHide = true,
                    Action onLoadingComplete = {}, bool byFade = true, bool forceReload = false);
    void ShowLoading(float delay, bool autoHide = true, Action onLoadingComplete = {}, bool byFade = true);

    void Awake() override;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Text> hintText;
    engine::AnimationCurve fadeCurve;
    engine::Ref<engine::Image> fadeImage;
    std::vector<std::string> gameHints;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisableOnFade;

private:
    engine::Routine LoadScene(std::string sceneName, float preDelay, float postDelay, bool basedOnSceneLoading,
                              bool autoHide, Action onLoadingComplete, bool byFade);
    engine::Routine LoadScenes(std::vector<std::string> sceneNames, float maxDelay, bool autoHide,
                               Action onLoadingComplete, bool byFade);
    engine::Routine ShowLoadProgress(std::shared_ptr<engine::AsyncOperation> load, bool byFade);
    engine::Routine TimedShow(float delay, bool autoHide, Action onLoadingComplete, bool byFade);

    void SetUpProgressBar(bool byFade, float value);
    void SetUpFadeColor(float value);
    void ShowText(const std::string& text);
    void ShowRandomHint();
    void SetBarObjects(bool byFade);
    void Finish(bool autoHide, const Action& onLoadingComplete);
    void FailLoad(const std::string& sceneName, const engine::AsyncOperation& load, bool autoHide);
    // Answers true while a load routine runs: `retry` is kept for the end of
    // the load when its scenes are in and nothing is kept yet, else refused
    // with a warning.
    bool RefuseWhileLoading(const std::string& what, Action retry);

    engine::RoutineHandle loading_;
    bool scenesIn_ = false;  // the running load is bringing in its last scene
    Action next_;            // the request kept for the end of the running load
    // Whether a scene of this name is loaded and done loading.
    bool IsSceneLoaded(const std::string& sceneName) const;
};

/*
 * Opens one configured scene, either from Start or from the bound handler. Both go through Open,
 * where viaLoadingScreen decides between the loading screen and a direct load.
 */
#include "game/flow/InitialSceneLoader.h"

#include "game/flow/LoadingScreen.h"

void InitialSceneLoader::Bind(engine::ClassBuilder<InitialSceneLoader>& b) {
    b.Field("sceneName", &InitialSceneLoader::sceneName)
        .Field("viaLoadingScreen", &InitialSceneLoader::viaLoadingScreen)
        .Field("preDelay", &InitialSceneLoader::preDelay)
        .Field("postDelay", &InitialSceneLoader::postDelay)
        .Field("callOnStart", &InitialSceneLoader::callOnStart)
        .Field("byFade", &InitialSceneLoader::byFade)
        .Field("mode", &InitialSceneLoader::mode)
        .Handler("Listener_StartScene", &InitialSceneLoader::Listener_StartScene);
}

void InitialSceneLoader::Start() {
    if (callOnStart) Open();
}

void InitialSceneLoader::Listener_StartScene() { Open(); }

void InitialSceneLoader::Open() {
    if (viaLoadingScreen) {
        auto screen = LoadingScreen::Instance();
        if (!screen) {
            engine::Log::Error("No loading screen to open '" + sceneName + "' with.", this);
            return;
        }
        // The false lets the bar follow the delays instead of the load's progress, and the true
        // hides the panel at the end. mode applies to the direct load only.
        screen->OpenScene(sceneName, preDelay, postDelay, false, true, {}, byFade);
    } else {
        engine::SceneManager::LoadScene(sceneName, mode);
    }
}

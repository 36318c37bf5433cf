#pragma once

#include "engine/core/Component.h"
#include "engine/scene/SceneManager.h"

#include <string>

// Sits in the first scene and opens the configured scene (the home scene)
// when its scene starts, through the loading screen or directly.
class InitialSceneLoader : public engine::Component {
    ENGINE_COMPONENT(InitialSceneLoader, engine::Component)

public:
    static void Bind(engine::ClassBuilder<InitialSceneLoader>& b);

    void Start() override;
    // Opens the scene whatever callOnStart says.
    void Listener_StartScene();

    std::string sceneName;
    bool viaLoadingScreen = true;
    float preDelay = 1.0f;   // seconds, loading screen only
    float postDelay = 1.0f;  // seconds, loading screen only
    bool callOnStart = true;
    bool byFade = true;
    engine::LoadSceneMode mode = engine::LoadSceneMode::Single;

private:
    void Open();
};

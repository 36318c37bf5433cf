/*
 * Forwards scene events to the story flow. The component holds no chapter state: two handlers look
 * up the current StoryManager on each call, and the third goes straight to the loading screen. A
 * missing target is logged as an error and the event has no further effect.
 */
#include "game/story/StoryLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/flow/GameConstants.h"
#include "game/flow/LoadingScreen.h"
#include "game/story/StoryManager.h"

void StoryLoader::Bind(engine::ClassBuilder<StoryLoader>& b) {
    b.Handler("Listener_LoadCurrentStory", &StoryLoader::Listener_LoadCurrentStory)
        .Handler("Listener_CompleteCurrentStory", &StoryLoader::Listener_CompleteCurrentStory)
        .Handler("Listener_LoadHome", &StoryLoader::Listener_LoadHome);
}

void StoryLoader::Listener_LoadCurrentStory() {
    if (engine::Ref<StoryManager> story = StoryManager::Instance())
        story->LoadCurrentStory();
    else
        engine::Log::Error("StoryLoader: no StoryManager in the loaded scenes", this);
}

// Must run before Listener_LoadCurrentStory when one event is bound to both. The manager loads the
// first chapter not marked completed, so loading first would pick the chapter just finished again.
void StoryLoader::Listener_CompleteCurrentStory() {
    if (engine::Ref<StoryManager> story = StoryManager::Instance())
        story->CompleteCurrentStory();
    else
        engine::Log::Error("StoryLoader: no StoryManager in the loaded scenes", this);
}

void StoryLoader::Listener_LoadHome() {
    engine::Ref<LoadingScreen> loading = LoadingScreen::Instance();
    if (!loading) {
        engine::Log::Error("StoryLoader: no loading screen to go home", this);
        return;
    }
    // The time scale is passed as a callback for the loading screen to run, not set here, unlike
    // StoryManager, which sets it to 1 before it asks for a load.
    loading->OpenScene(
        GameConstants::UIScene, 1.0f, 1.0f, false, true, [] { engine::Time::SetTimeScale(1.0f); }, true);
}

#include "game/story/StoryLoader.h"

#include "engine/core/Log.h"
#include "game/story/StoryManager.h"

void StoryLoader::Bind(engine::ClassBuilder<StoryLoader>& b) {
    b.Handler("Listener_LoadCurrentStory", &StoryLoader::Listener_LoadCurrentStory)
        .Handler("Listener_CompleteCurrentStory", &StoryLoader::Listener_CompleteCurrentStory);
}

void StoryLoader::Listener_LoadCurrentStory() {
    if (engine::Ref<StoryManager> story = StoryManager::Instance())
        story->LoadCurrentStory();
    else
        engine::Log::Error("StoryLoader: no StoryManager in the loaded scenes", this);
}

void StoryLoader::Listener_CompleteCurrentStory() {
    if (engine::Ref<StoryManager> story = StoryManager::Instance())
        story->CompleteCurrentStory();
    else
        engine::Log::Error("StoryLoader: no StoryManager in the loaded scenes", this);
}

#include "game/story/StoryManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/LoadingScreen.h"

void StoryManager::Bind(engine::ClassBuilder<StoryManager>& b) {
    b.Field("stories", &StoryManager::stories)
        .Field("miniGames", &StoryManager::miniGames)
        .Event("onAllStoriesCompleted", &StoryManager::onAllStoriesCompleted);
    b.Handler("LoadCurrentStory", &StoryManager::LoadCurrentStory)
        .Handler("LoadCurrentStoryForced", &StoryManager::LoadCurrentStoryForced)
        .Handler("ResetStoriesData", &StoryManager::ResetStoriesData);
}

bool StoryManager::Validate(std::string& error) const {
    for (const auto* list : {&stories, &miniGames}) {
        const char* name = list == &stories ? "stories" : "miniGames";
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].sceneName.empty()) {
                error = std::string("\"") + name + "\"[" + std::to_string(i) + "] has no sceneName";
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < stories.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (stories[i].sceneName == stories[j].sceneName) {
                error = "\"stories\"[" + std::to_string(i) + "] repeats the chapter \"" + stories[i].sceneName +
                        "\" of \"stories\"[" + std::to_string(j) + "]; a chapter's scene name is its progress key";
                return false;
            }
    return true;
}

bool StoryManager::StoryData::IsCompleted() const {
    return engine::PlayerPrefs::GetInt(sceneName + kCompletedSuffix, 0) == 1;
}

void StoryManager::StoryData::SetIsCompleted(bool value) const {
    engine::PlayerPrefs::SetInt(sceneName + kCompletedSuffix, value ? 1 : 0);
}

engine::Ref<StoryManager> StoryManager::Instance() {
    return engine::SceneInstance<StoryManager>::Get();
}

int StoryManager::CurrentStoryIndex() const {
    // One key buffer for the whole walk: the home screen and every loader
    // ask this, and a long story should not cost an allocation per chapter.
    std::string key;
    key.reserve(64);
    const int count = static_cast<int>(stories.size());
    for (int i = 0; i < count; ++i) {
        key.assign(stories[static_cast<std::size_t>(i)].sceneName).append(kCompletedSuffix);
        if (engine::PlayerPrefs::GetInt(key, 0) != 1) return i;
    }
    return count;
}

const StoryManager::StoryData* StoryManager::CurrentStory() const {
    const std::size_t index = static_cast<std::size_t>(CurrentStoryIndex());
    return index < stories.size() ? &stories[index] : nullptr;
}

void StoryManager::LoadCurrentStory() {
    if (const StoryData* story = CurrentStory())
        LoadStoryScenes(*story, false);
    else
        onAllStoriesCompleted.Invoke();
}

void StoryManager::LoadCurrentStoryForced() {
    if (const StoryData* story = CurrentStory())
        LoadStoryScenes(*story, true);
    else
        onAllStoriesCompleted.Invoke();
}

void StoryManager::LoadMiniGame(int gameNo, bool forced) {
    if (gameNo < 0 || miniGames.empty()) return;
    const std::size_t index =
        static_cast<std::size_t>(gameNo) < miniGames.size() ? static_cast<std::size_t>(gameNo) : 0;
    LoadStoryScenes(miniGames[index], forced);
}

void StoryManager::LoadMiniGame(const StoryData& storyData, bool forced) {
    LoadStoryScenes(storyData, forced);
}

void StoryManager::LoadStoryScenes(const StoryData& storyData, bool forced) {
    engine::Ref<LoadingScreen> loading = LoadingScreen::Instance();
    if (!loading) {
        engine::Log::Error("StoryManager: no loading screen to load \"" + storyData.sceneName + "\"", this);
        return;
    }
    // Copies: the record may belong to a scene the load is about to unload.
    const std::string sceneName = storyData.sceneName;
    const std::string envScene = storyData.envScene;
    // Play runs at time scale 1. A list load counts scaled time, so asked
    // from a paused screen it would wait for ever; a single load would
    // finish but start the chapter frozen.
    engine::Time::SetTimeScale(1.0f);
    if (envScene.empty()) {
        loading->OpenScene(sceneName, 1.0f, 1.0f, false, true, {}, false);
        return;
    }
    loading->OpenScenes({envScene, sceneName}, 2.0f, true, {}, false, forced);
}

const StoryManager::StoryData* StoryManager::PlayingStory() const {
    for (const StoryData& story : stories)
        // A scene still being made counts: a chapter with nothing left to
        // play completes from its own hub's creation.
        if (!story.sceneName.empty() && engine::SceneManager::GetSceneByName(story.sceneName)) return &story;
    return nullptr;
}

void StoryManager::CompleteCurrentStory() {
    // The chapter on screen, not the first unfinished one: progress reset
    // during play, a chapter opened out of order or a mini-game must not
    // mark another.
    const StoryData* story = PlayingStory();
    if (!story) {
        if (CurrentStory())
            engine::Log::Warning("StoryManager: no chapter of the story is loaded; no chapter is marked completed",
                                 this);
        return;
    }
    if (story->IsCompleted()) return;
    engine::Log::Debug("CurrentStory " + story->sceneName, this);
    story->SetIsCompleted(true);
}

void StoryManager::ResetStoriesData() {
    for (const StoryData& story : stories) story.SetIsCompleted(false);
}

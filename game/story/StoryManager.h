#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

// The story: the chapters in order and, beside them, the mini-games. A
// chapter's completion is stored under its scene name, and the current
// chapter is always the first one not completed, so the game resumes where
// the player left it. Entries load through the loading screen: a chapter with
// an environment scene loads that first and adds its own scene to it.
//
// Found on first use: the first active one in the loaded scenes, looked up
// again once the cached one is gone (each play scene holds its own).
class StoryManager : public engine::Component {
    ENGINE_COMPONENT(StoryManager, engine::Component)

public:
    static void Bind(engine::ClassBuilder<StoryManager>& b);

    static constexpr const char* kCompletedSuffix = "_IsCompleted";

    // One chapter or mini-game.
    struct StoryData {
        std::string sceneName;  // the scene to load; also the stem of its completion key
        std::string envScene;   // loaded first, with sceneName added to it; empty for none
        std::string storyName;  // the name on the mini-game cards
        std::shared_ptr<engine::Sprite> icon;

        const std::string& StoryName() const { return storyName; }
        const std::shared_ptr<engine::Sprite>& Icon() const { return icon; }
        // Stored as 1 or 0 under sceneName + "_IsCompleted"; only exactly 1
        // reads as completed.
        bool IsCompleted() const;
        void SetIsCompleted(bool value) const;

        template <class V>
        void Visit(V& v) {
            v("sceneName", sceneName);
            v("envScene", envScene);
            v("storyName", storyName);
            v("icon", icon);
        }
    };

    static engine::Ref<StoryManager> Instance();

    // The first chapter, in list order, not completed; the number of chapters
    // when all are.
    int CurrentStoryIndex() const;
    // The chapter at CurrentStoryIndex; null when all are completed.
    const StoryData* CurrentStory() const;
    const std::vector<StoryData>& MiniGames() const { return miniGames; }
    const std::vector<StoryData>& Stories() const { return stories; }

    // Loads the current chapter, or raises onAllStoriesCompleted when none
    // is left (loading nothing).
    void LoadCurrentStory();
    void LoadCurrentStoryForced();
    // The mini-game at gameNo, the first one for an index past the end;
    // nothing for a negative index or an empty list.
    void LoadMiniGame(int gameNo, bool forced);
    void LoadMiniGame(const StoryData& storyData, bool forced);
    // Marks the chapter being played completed: the chapter whose scene is
    // loaded. Nothing when it is done already or no chapter scene is loaded
    // (a mini-game, the home scene).
    void CompleteCurrentStory();
    // Every chapter not completed again; mini-games are left alone.
    void ResetStoriesData();

    std::vector<StoryData> stories;
    std::vector<StoryData> miniGames;
    engine::BindableEvent<> onAllStoriesCompleted;

    // Every entry names its scene and no chapter twice: a chapter's scene
    // name is its progress key.
    bool Validate(std::string& error) const override;

private:
    void LoadStoryScenes(const StoryData& storyData, bool forced);
    // The chapter whose scene is loaded now (first in list order); null when
    // no chapter scene is loaded.
    const StoryData* PlayingStory() const;
};

// What the story's flow costs where it runs often.
//   The current chapter over 100 chapters (99 of them completed, so every
//   flag is read): under 10 µs.
//   1,000 catches after the first (latched; two enemies, a timer and a death
//   in one frame): under 50 µs.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameClasses.h"
#include "game/story/GameEnding.h"
#include "game/story/StoryManager.h"

namespace {

struct StoryWorld {
    std::unique_ptr<engine::World> world;
    StoryWorld() {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        world = std::make_unique<engine::World>();
    }
    ~StoryWorld() {
        world.reset();
        engine::PlayerPrefs::DeleteAll();
    }
};

void BM_CurrentStoryOf100Chapters(benchmark::State& state) {
    StoryWorld scene;
    auto* story = scene.world->CreateGameObject("Story")->AddComponent<StoryManager>();
    for (int i = 0; i < 100; ++i) {
        StoryManager::StoryData chapter;
        chapter.sceneName = "Chapter" + std::to_string(i + 1);
        chapter.envScene = chapter.sceneName + "Env";
        if (i < 99) chapter.SetIsCompleted(true);
        story->stories.push_back(std::move(chapter));
    }
    for (auto _ : state) benchmark::DoNotOptimize(story->CurrentStory());
    if (story->CurrentStoryIndex() != 99) state.SkipWithError("the last chapter should be current");
}
BENCHMARK(BM_CurrentStoryOf100Chapters)->Unit(benchmark::kMicrosecond);

void BM_1000LatchedCatches(benchmark::State& state) {
    StoryWorld scene;
    auto* ending = scene.world->CreateGameObject("GameEnding")->AddComponent<GameEnding>();
    ending->m_IsPlayerCaught = true;  // the first catch has ended play
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            ending->CaughtPlayer();
            benchmark::ClobberMemory();
        }
    }
    if (!ending->IsPlayerCaught()) state.SkipWithError("the latch let go");
}
BENCHMARK(BM_1000LatchedCatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

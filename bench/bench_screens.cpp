// The settings screens and the texts of scores: time-span text both ways, a
// colour pick of the customization screen, opening the options screen, and
// the store writes of a volume slider dragged at 60 Hz.
#include "AllocationCounter.h"

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameClasses.h"
#include "game/flow/GameConstants.h"
#include "game/menus/MenuManager.h"
#include "game/menus/OptionsMenu.h"
#include "game/menus/PlayerCustomizationMenu.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_TimeSpanFormat(benchmark::State& state) {
    const engine::TimeSpan span = *engine::TimeSpan::FromSeconds(75.5);
    char text[engine::TimeSpan::kMaxTextLength];
    for (auto _ : state) {
        std::size_t n = span.FormatTo(text);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_TimeSpanFormat);

// The same into a new string, as the score metadata takes it.
void BM_TimeSpanToString(benchmark::State& state) {
    const engine::TimeSpan span = *engine::TimeSpan::FromSeconds(75.5);
    for (auto _ : state) benchmark::DoNotOptimize(span.ToString());
}
BENCHMARK(BM_TimeSpanToString);

void BM_TimeSpanParse(benchmark::State& state) {
    const std::string text = "00:01:15.5000000";
    for (auto _ : state) benchmark::DoNotOptimize(engine::TimeSpan::Parse(text));
}
BENCHMARK(BM_TimeSpanParse);

void BM_ScoreGeneralText(benchmark::State& state) {
    char text[engine::kGeneralTextMax];
    double score = 7.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::FormatGeneralTo(text, score));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ScoreGeneralText);

// A world on the shipped content with a screen registry whose templates are
// the shipped options and customization screens.
struct ShippedScreens {
    engine::World world;
    MenuSystem::MenuManager* manager = nullptr;

    ShippedScreens() {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        world.Assets().Open(LANTERN_CONTENT_DIR);
        engine::GameObject* canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject* cam = world.CreateGameObject("UICamera");
        auto* uiCamera = cam->AddComponent<engine::Camera>();
        cam->SetActive(false);
        manager = world.CreateGameObject("Menus")->AddComponent<MenuSystem::MenuManager>();
        manager->canvas = canvas;
        manager->UICamera = uiCamera;
        for (const char* name : {"OptionsMenu", "CustomizationMenu"})
            manager->menus.emplace_back(world.Assets().Template(name)->GetComponent<MenuSystem::Menu>());
        world.Step(1.0 / 60.0);
    }
};

// Opening the options screen once it exists (every opening after the first):
// it fills the sliders, the toggles and the name and hooks their handlers.
void BM_OpenOptionsScreen(benchmark::State& state) {
    engine::PlayerPrefs::Close();
    ShippedScreens screens;
    screens.manager->OpenMenu(MenuSystem::MenuType::Options);
    screens.manager->CloseMenu(MenuSystem::MenuType::Options);
    for (auto _ : state) {
        screens.manager->OpenMenu(MenuSystem::MenuType::Options);
        state.PauseTiming();
        screens.manager->CloseMenu(MenuSystem::MenuType::Options);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOptionsScreen);

// One colour pick as the slider's listener runs it while the screen is open:
// sample the gradient, tint the handle, raise the event, preview on the
// material, show or hide the apply button. `allocations` per pick.
void BM_ColourPick(benchmark::State& state) {
    engine::PlayerPrefs::Close();
    ShippedScreens screens;
    screens.manager->OpenMenu(MenuSystem::MenuType::PlayerCustomization);
    auto* screen = dynamic_cast<PlayerCustomizationMenu*>(screens.manager->CurrentMenu().Get());
    SliderColorPicker* picker = screen ? screen->colorPicker.Get() : nullptr;
    if (!picker) {
        state.SkipWithError("no picker");
        return;
    }
    float v = 0.0f;
    picker->PickColor(0.5f);
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        v = v < 1.0f ? v + 0.001f : 0.0f;
        picker->PickColor(v);
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ColourPick);

// A second of the music slider dragged at 60 Hz on the options screen with
// a real store: every frame's new value is one committed write.
// `writes_per_drag_second` and `per_write` report what the store takes.
void BM_VolumeDragSecond(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "lantern-bench-screens-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::PlayerPrefs::Open(pattern);
    {
        ShippedScreens screens;
        screens.manager->OpenMenu(MenuSystem::MenuType::Options);
        auto* options = dynamic_cast<OptionsMenu*>(screens.manager->CurrentMenu().Get());
        int writes = 0;
        GameConstants::OnMusicVolumeUpdate().Subscribe(&writes, [&] { ++writes; });
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int frame = 0; frame < 60; ++frame)
                options->musicSlider->SetValue(static_cast<float>((frame + round) % 60) / 59.0f);
        }
        state.counters["writes_per_drag_second"] =
            benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
        state.counters["per_write"] = benchmark::Counter(static_cast<double>(writes),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    engine::PlayerPrefs::Close();
    fs::remove_all(pattern);
}
BENCHMARK(BM_VolumeDragSecond)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// What drawing the user interface costs before the GPU sees it.
//   Laying out 1,000 glyphs into a fresh atlas and copying its dirty rows out (the upload): under 5 ms.
//   The same 1,000 glyphs again, their pictures already in the atlas: under 0.5 ms.
//   A frame of 100 unchanged texts and 100 images turned into draw batches: under 0.2 ms, no layout.
//   100,000 characters in a rectangle that shows a few lines: under 20 ms.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/EngineClasses.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextUtility.h"
#include "engine/ui/UiBatcher.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Times text layout and draw batching on the CPU, with no window or GPU involved. The layout
// benchmarks differ in what the font's glyph atlas holds when the clock starts: a new font for
// every iteration, or one font kept for the whole run. The batching benchmark builds a canvas of
// rows, runs one untimed build, and then times builds of the same scene. The counters report how
// much work was done, so a time can be checked against it.
const char* const kFont = LANTERN_CONTENT_DIR "/fonts/DejaVuSans.ttf";

// 1,000 characters of mixed letters, digits and accents, in words.
std::string ThousandCharacters() {
    // Accented letters are spelled as UTF-8 bytes. A hex escape swallows every hex digit after it,
    // so a letter from a to f or a digit must not directly follow one inside the same literal.
    const char* words[] = {"Zo\xC3\xAB", "lantern", "07", "R\xC3\xA9sum\xC3\xA9", "GHOST", "path", "42", "night"};
    std::string s;
    // Whole words are added until the count reaches 1,000, so it can overshoot. One round of the
    // eight words with their spaces is 42 characters; 23 rounds give 966, and seven more words end
    // at 1,002.
    for (int i = 0; engine::Utf8Length(s) < 1000; ++i) s += std::string(words[i % 8]) + " ";
    return s;
}

}  // namespace

static void BM_LayOutAndUploadThousandGlyphsCold(benchmark::State& state) {
    const std::string text = ThousandCharacters();
    engine::TextLayoutSettings s;
    s.rect = engine::Rect(0, 0, 1000, 1000);
    s.fontSize = 24;
    // Kept outside the loop so its memory is reused and the timed copy does not pay for an
    // allocation each time.
    std::vector<std::uint8_t> uploaded;
    for (auto _ : state) {
        state.PauseTiming();
        // A new font per iteration is what keeps the run cold; with a shared one, only the first
        // iteration would have to draw glyphs. Loading the file is left out of the time.
        auto font = engine::Font::FromFile(kFont);
        state.ResumeTiming();
        engine::TextLayout layout = engine::LayOutText(*font, text, s);
        const engine::GlyphAtlas& atlas = font->Atlas();
        // Dirty rows become byte offsets at one byte per pixel, with the bottom row exclusive. In
        // an atlas 512 wide, rows 0 to 64 would be 32,768 bytes, reported as 32 KiB.
        const auto begin = static_cast<std::size_t>(atlas.DirtyTop()) * atlas.Width();
        const auto end = static_cast<std::size_t>(atlas.DirtyBottom()) * atlas.Width();
        uploaded.resize(end - begin);
        std::memcpy(uploaded.data(), atlas.Pixels().data() + begin, end - begin);
        font->Atlas().ClearDirty();
        benchmark::DoNotOptimize(layout.quads.data());
        state.counters["glyphs"] = static_cast<double>(layout.glyphCount);
        state.counters["uploadKiB"] = static_cast<double>(end - begin) / 1024.0;
    }
}
BENCHMARK(BM_LayOutAndUploadThousandGlyphsCold)->Unit(benchmark::kMillisecond);

static void BM_LayOutThousandGlyphsWarm(benchmark::State& state) {
    const std::string text = ThousandCharacters();
    auto font = engine::Font::FromFile(kFont);
    engine::TextLayoutSettings s;
    s.rect = engine::Rect(0, 0, 1000, 1000);
    s.fontSize = 24;
    // Untimed first pass with the same text and settings, so the loop finds its glyphs in the
    // atlas.
    engine::LayOutText(*font, text, s);
    for (auto _ : state) benchmark::DoNotOptimize(engine::LayOutText(*font, text, s).quads.data());
}
BENCHMARK(BM_LayOutThousandGlyphsWarm)->Unit(benchmark::kMicrosecond);

static void BM_LayOutHundredThousandCharacters(benchmark::State& state) {
    std::string huge;
    // Ten characters times 10,000. Only ten distinct characters occur, so the time goes into
    // walking the text and hardly into drawing glyphs.
    for (int i = 0; i < 10000; ++i) huge += "abcdefghi ";
    auto font = engine::Font::FromFile(kFont);
    engine::TextLayoutSettings s;
    s.rect = engine::Rect(0, 0, 400, 200);
    s.fontSize = 20;
    for (auto _ : state) benchmark::DoNotOptimize(engine::LayOutText(*font, huge, s).quads.data());
}
BENCHMARK(BM_LayOutHundredThousandCharacters)->Unit(benchmark::kMillisecond);

static void BM_BatchUnchangedFrame(benchmark::State& state) {
    engine::RegisterEngineClasses();
    engine::World world;
    engine::Screen::SetResolution(1080, 1920);
    engine::GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* g = world.CreateGameObject("Row");
        g->transform()->SetParent(root->transform(), false);
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({1000, 18});
        // Rows are 19 apart and 18 high, so they never overlap: the first lies at -950, the last
        // at 99 * 19 - 950 = 931.
        rt->SetAnchoredPosition({0, static_cast<float>(i * 19 - 950)});
        g->AddComponent<engine::Image>();
        engine::GameObject* label = world.CreateGameObject("Label");
        label->transform()->SetParent(g->transform(), false);
        label->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 18});
        auto* text = label->AddComponent<engine::Text>();
        text->fontSize = 14;
        text->SetText("Row " + std::to_string(i) + ": Zo\xC3\xAB");
    }
    engine::UiBatcher batcher;
    batcher.SetDefaultFont(engine::Font::FromFile(kFont));
    // Lays out every label once before the clock starts. The loop passes the same size and changes
    // no widget, so the layouts counter shows whether a text was laid out again.
    batcher.Build(world, 540, 960);
    for (auto _ : state) {
        const engine::UiDrawList& list = batcher.Build(world, 540, 960);
        state.counters["batches"] = static_cast<double>(list.batches.size());
        state.counters["widgets"] = list.widgets;
        state.counters["layouts"] = list.textLayouts;
    }
}
BENCHMARK(BM_BatchUnchangedFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

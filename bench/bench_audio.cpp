// The software mixer's cost: one output buffer of 1024 frames (about 21 ms of
// sound at 48 kHz) with a number of voices, as the output thread pulls it.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    std::vector<float> tone(22050);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    auto clip = std::make_shared<engine::AudioClip>("Tone", tone, 1, 22050);
    std::vector<engine::MixVoice> list;
    for (int v = 0; v < voices; ++v) {
        engine::MixVoice voice;
        voice.id = engine::AudioMixer::NewVoiceId();
        voice.clip = clip;
        voice.pitch = 1.0f + 0.01f * static_cast<float>(v);
        voice.loop = true;
        voice.gain = 0.5f;
        list.push_back(voice);
    }
    engine::AudioMixer mixer;
    mixer.Submit(list, {});
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();

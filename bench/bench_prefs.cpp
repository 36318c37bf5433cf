// What a preference costs under the durability rule (every write its own
// committed WAL transaction, synchronous=NORMAL), and what a read costs.
#include "engine/prefs/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh store in its own temporary folder, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "lantern-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::PlayerPrefs::Open(dir_);
    }
    fs::path File() const { return dir_ / "prefs.sqlite3"; }
    ~TempStore() {
        engine::PlayerPrefs::Close();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

private:
    fs::path dir_;
};

// One write of a changed value: a full commit to the WAL.
void BM_SetInt(benchmark::State& state) {
    TempStore store;
    int value = 0;
    for (auto _ : state) engine::PlayerPrefs::SetInt("coins", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->UseRealTime();  // the commit waits on the kernel, not just the CPU

// 10,000 writes over distinct keys, as a save of a large progress table would do;
// per_write is the time of one of them.
void BM_SetInt10000Keys(benchmark::State& state) {
    constexpr int kWrites = 10000;
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i) keys.push_back("level." + std::to_string(i) + ".stars");
    TempStore store;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kWrites; ++i) engine::PlayerPrefs::SetInt(keys[static_cast<size_t>(i)], round + i);
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
    state.counters["per_write"] = benchmark::Counter(static_cast<double>(kWrites),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetInt10000Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

// A write while another process holds the store's write lock: refused at once
// and kept pending, so the frame goes on (a busy wait on writes would cost up
// to the whole lock timeout here).
void BM_SetIntWhileLocked(benchmark::State& state) {
    TempStore store;
    engine::PlayerPrefs::SetInt("coins", 0);
    sqlite3* other = nullptr;
    sqlite3_open(store.File().c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    int value = 0;
    for (auto _ : state) engine::PlayerPrefs::SetInt("coins", ++value);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntWhileLocked)->UseRealTime();

// Writing the value already stored: answered from memory, no commit.
void BM_SetIntUnchanged(benchmark::State& state) {
    TempStore store;
    engine::PlayerPrefs::SetInt("coins", 5);
    for (auto _ : state) engine::PlayerPrefs::SetInt("coins", 5);
}
BENCHMARK(BM_SetIntUnchanged);

// A read never touches SQLite.
void BM_GetInt(benchmark::State& state) {
    TempStore store;
    for (int i = 0; i < 1000; ++i) engine::PlayerPrefs::SetInt("key." + std::to_string(i), i);
    const std::string key = "key.500";
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(key));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();

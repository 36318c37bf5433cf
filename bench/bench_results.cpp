// What the results screen costs.
//   Filling 20 leaderboard rows (rank, upper-cased name, score text, metadata read for the time): under 50 µs.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/menus/LeaderboardEntry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Builds 20 leaderboard rows and their made-up entries once, then times filling them all. Row i
// and entry i are appended in the same pass, so one index pairs them in the benchmark. The row
// pointers refer to components in the world held beside them, so they are usable only while this
// struct lives.
struct Rows {
    engine::World world;
    std::vector<LeaderboardEntry*> rows;
    std::vector<engine::LeaderboardEntry> entries;

    Rows() {
        RegisterGameClasses();
        for (int i = 0; i < 20; ++i) {
            GameObject* g = world.CreateGameObject("Row");
            auto* row = g->AddComponent<LeaderboardEntry>();
            for (auto* label : {&row->rankNo, &row->playerName, &row->ghostsCaptured, &row->timeTaken}) {
                GameObject* t = world.CreateGameObject("Label");
                t->transform()->SetParent(g->transform(), false);
                *label = t->AddComponent<engine::Text>();
            }
            rows.push_back(row);
            engine::LeaderboardEntry e;
            e.rank = i;
            // Every third name has accented letters, so upper-casing meets non-ASCII text too.
            e.playerName = (i % 3 == 0 ? "Zoë Ñandú#" : "Wick#") + std::to_string(1000 + i);
            // Odd rows get a half: i = 3 gives 37.5, i = 4 gives 36.
            e.score = 40 - i + (i % 2 ? 0.5 : 0.0);
            e.metadata = R"({"Time":"00:01:)" + std::to_string(10 + i) + R"(.5000000","Distance":"X"})";
            entries.push_back(std::move(e));
        }
    }
};

void BM_FillTwentyLeaderboardRows(benchmark::State& state) {
    // Built before the loop, so setup is untimed; one iteration is 20 SetUp calls.
    Rows scene;
    for (auto _ : state)
        for (std::size_t i = 0; i < scene.rows.size(); ++i) scene.rows[i]->SetUp(scene.entries[i]);
}
BENCHMARK(BM_FillTwentyLeaderboardRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The services server on loopback: what one score upload costs on a kept
// connection, and a player-range query on a well-filled leaderboard.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "server/ServicesServer.h"

namespace {

nlohmann::json BenchSeed() {
    return nlohmann::json::parse(R"({"leaderboards": [{"id": "ghost-capture"}, {"id": "crowded"}]})");
}

struct Running {
    std::unique_ptr<server::ServicesServer> services;
    std::unique_ptr<httplib::Client> client;
    httplib::Headers auth;

    Running() {
        server::ServicesOptions options;
        options.seed = BenchSeed();
        services = std::make_unique<server::ServicesServer>(options);
        client = std::make_unique<httplib::Client>(services->Start());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);  // as the game's client does
        auto res = client->Post("/v1/auth/anonymous", "", "application/json");
        auth = {{"Authorization", "Bearer " + nlohmann::json::parse(res->body).at("sessionToken").get<std::string>()}};
    }
    ~Running() {
        client.reset();
        services->Stop();
    }
};

void BM_ScoreUploadRoundTrip(benchmark::State& state) {
    Running run;
    double score = 0;
    for (auto _ : state) {
        // A better score every time, so every upload writes its row.
        std::string body = "{\"score\": " + std::to_string(++score) +
                           ", \"metadata\": {\"Time\": \"00:01:15.5000000\", \"Distance\": \"X\"}}";
        auto res = run.client->Post("/v1/leaderboards/ghost-capture/scores", run.auth, body, "application/json");
        if (!res || res->status != 200) state.SkipWithError("upload failed");
        benchmark::DoNotOptimize(res->body.data());
    }
}
BENCHMARK(BM_ScoreUploadRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_PlayerRange20Over100kScores(benchmark::State& state) {
    Running run;
    constexpr int kScores = 100000;
    // Seeded in one transaction: posting them one by one would rank each.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < kScores; ++i) {
        // Scores repeat in runs of ten so ties are ranked too.
        rows.push_back({{"playerId", "seed-" + std::to_string(i)},
                        {"playerName", "P" + std::to_string(i)},
                        {"score", (i * 7919) % (kScores / 10)},
                        {"metadata", {{"Time", "00:00:10"}, {"Distance", "X"}}}});
    }
    run.services->Store().ApplySeed({{"leaderboards", {{{"id", "crowded"}, {"scores", rows}}}}});
    // The signed-in player sits in the middle of the board.
    run.client->Post("/v1/leaderboards/crowded/scores", run.auth, R"({"score": 5000})", "application/json");
    for (auto _ : state) {
        auto res = run.client->Get("/v1/leaderboards/crowded/scores/player-range?rangeLimit=20&includeMetadata=true",
                                   run.auth);
        if (!res || res->status != 200) state.SkipWithError("range query failed");
        benchmark::DoNotOptimize(res->body.data());
    }
}
BENCHMARK(BM_PlayerRange20Over100kScores)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

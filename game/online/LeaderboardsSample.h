#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/services/GameServices.h"

#include <optional>
#include <string>
#include <vector>

// The client of one online leaderboard: the services' leaderboard calls on
// this component's `leaderboardId`. Posting a score and reading the rows
// around the player first probe the connection and, without one, show a
// toast and give nothing instead of sending.
class LeaderboardsSample : public engine::Component {
    ENGINE_COMPONENT(LeaderboardsSample, engine::Component)

public:
    static void Bind(engine::ClassBuilder<LeaderboardsSample>& b);

    engine::Task<std::optional<engine::LeaderboardEntry>> AddScore(double score,
                                                                   engine::AddPlayerScoreOptions playerScoreOption);
    engine::Task<std::optional<engine::LeaderboardScores>> GetPlayerRange(std::optional<int> RangeLimit,
                                                                          std::optional<bool> IncludeMetadata);
    engine::Task<engine::LeaderboardScoresPage> GetScores();
    engine::Task<engine::LeaderboardScoresPage> GetPaginatedScores(std::optional<int> Offset, std::optional<int> Limit);
    engine::Task<engine::LeaderboardEntry> GetPlayerScore();
    engine::Task<engine::LeaderboardScoresWithNotFound> GetScoresByPlayerIds(std::vector<std::string> FriendIds);
    // Also remembers the newest version's id in `versionId`.
    engine::Task<engine::LeaderboardVersions> GetVersions();
    engine::Task<engine::LeaderboardVersionScoresPage> GetVersionScores();
    engine::Task<engine::LeaderboardVersionScoresPage> GetPaginatedVersionScores(std::optional<int> Offset,
                                                                                 std::optional<int> Limit);
    engine::Task<engine::LeaderboardEntry> GetPlayerVersionScore();

    std::string leaderboardId = "my-first-leaderboard";
    std::string versionId;  // empty: none
    bool debug = false;

private:
    void LogResult(const engine::Json& result) const;
};

/*
 * Wraps the game services' leaderboard calls as coroutines bound to one leaderboard id. Each
 * method awaits its request, passes the answer to LogResult and returns it. The version calls also
 * depend on versionId, which GetVersions fills in, so that normally runs first unless the field
 * was set already. Members are read again after the await, so the component must outlive its
 * running tasks.
 */
#include "game/online/LeaderboardsSample.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameConstants.h"
#include "game/flow/PlayEvents.h"

#include <stdexcept>


void LeaderboardsSample::Bind(engine::ClassBuilder<LeaderboardsSample>& b) {
    b.Field("leaderboardId", &LeaderboardsSample::leaderboardId)
        .Field("versionId", &LeaderboardsSample::versionId)
        .Field("debug", &LeaderboardsSample::debug);
}

void LeaderboardsSample::LogResult(const engine::Json& result) const {
    // Only the output depends on the debug switch; callers build the JSON either way.
    if (debug) engine::Log::Debug(result.dump());
}

engine::Task<std::optional<engine::LeaderboardEntry>> LeaderboardsSample::AddScore(
    double score, engine::AddPlayerScoreOptions playerScoreOption) {
    // An empty result means that nothing was sent. It is decided before the request, so it does
    // not stand for an answer from the service.
    if (!GameConstants::IsInternetAvailable()) {
        PlayEvents::RequestToast("No Internet the score will not be Uploaded");
        co_return std::nullopt;
    }
    engine::LeaderboardEntry entry =
        co_await engine::GameServices::Current().AddPlayerScoreAsync(leaderboardId, score, playerScoreOption);
    LogResult(entry.ToJson());
    co_return entry;
}

engine::Task<std::optional<engine::LeaderboardScores>> LeaderboardsSample::GetPlayerRange(
    std::optional<int> RangeLimit, std::optional<bool> IncludeMetadata) {
    // Same rule as for AddScore: without a connection the caller gets an empty optional and the
    // player a toast.
    if (!GameConstants::IsInternetAvailable()) {
        PlayEvents::RequestToast("No Internet the score will not be Retrieved");
        co_return std::nullopt;
    }
    engine::GetPlayerRangeOptions options;
    // Both limits are passed on as optionals, so a value the caller leaves out stays unset in the
    // request.
    options.rangeLimit = RangeLimit;
    options.includeMetadata = IncludeMetadata;
    engine::LeaderboardScores scores =
        co_await engine::GameServices::Current().GetPlayerRangeAsync(leaderboardId, options);
    LogResult(scores.ToJson());
    co_return scores;
}

engine::Task<engine::LeaderboardScoresPage> LeaderboardsSample::GetScores() {
    // Sends default options, leaving the choice of rows to the service; GetPaginatedScores is the
    // variant with an explicit window.
    engine::LeaderboardScoresPage page = co_await engine::GameServices::Current().GetScoresAsync(leaderboardId, {});
    LogResult(page.ToJson());
    co_return page;
}

engine::Task<engine::LeaderboardScoresPage> LeaderboardsSample::GetPaginatedScores(std::optional<int> Offset,
                                                                                   std::optional<int> Limit) {
    engine::GetScoresOptions options;
    // Offset and limit go through unchecked and may each be unset; no range is enforced here.
    options.offset = Offset;
    options.limit = Limit;
    engine::LeaderboardScoresPage page =
        co_await engine::GameServices::Current().GetScoresAsync(leaderboardId, options);
    LogResult(page.ToJson());
    co_return page;
}

engine::Task<engine::LeaderboardEntry> LeaderboardsSample::GetPlayerScore() {
    engine::LeaderboardEntry entry = co_await engine::GameServices::Current().GetPlayerScoreAsync(leaderboardId);
    LogResult(entry.ToJson());
    co_return entry;
}

engine::Task<engine::LeaderboardScoresWithNotFound> LeaderboardsSample::GetScoresByPlayerIds(
    std::vector<std::string> FriendIds) {
    engine::LeaderboardScoresWithNotFound found =
        co_await engine::GameServices::Current().GetScoresByPlayerIdsAsync(leaderboardId, FriendIds);
    LogResult(found.ToJson());
    co_return found;
}

engine::Task<engine::LeaderboardVersions> LeaderboardsSample::GetVersions() {
    engine::LeaderboardVersions versions = co_await engine::GameServices::Current().GetVersionsAsync(leaderboardId);
    // Checked before front(), which is undefined on an empty vector. On this throw versionId keeps
    // its previous value.
    if (versions.results.empty()) throw std::runtime_error("The leaderboard \"" + leaderboardId + "\" has no versions");
    // The first entry is taken as the version to use, and the later version calls read it from
    // here.
    versionId = versions.results.front().id;
    LogResult(versions.ToJson());
    co_return versions;
}

engine::Task<engine::LeaderboardVersionScoresPage> LeaderboardsSample::GetVersionScores() {
    engine::LeaderboardVersionScoresPage page =
        co_await engine::GameServices::Current().GetVersionScoresAsync(leaderboardId, versionId, {});
    LogResult(page.ToJson());
    co_return page;
}

engine::Task<engine::LeaderboardVersionScoresPage> LeaderboardsSample::GetPaginatedVersionScores(
    std::optional<int> Offset, std::optional<int> Limit) {
    engine::GetScoresOptions options;
    // The same optional window as in GetPaginatedScores, applied to the version held in versionId.
    options.offset = Offset;
    options.limit = Limit;
    engine::LeaderboardVersionScoresPage page =
        co_await engine::GameServices::Current().GetVersionScoresAsync(leaderboardId, versionId, options);
    LogResult(page.ToJson());
    co_return page;
}

engine::Task<engine::LeaderboardEntry> LeaderboardsSample::GetPlayerVersionScore() {
    // Reads the player's entry in the remembered version, where GetPlayerScore names no version.
    engine::LeaderboardEntry entry =
        co_await engine::GameServices::Current().GetVersionPlayerScoreAsync(leaderboardId, versionId);
    LogResult(entry.ToJson());
    co_return entry;
}

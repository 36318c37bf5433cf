#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <condition_variable>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include "server/SqlDatabase.h"

namespace server {

// One row of a leaderboard as the server answers it.
struct ScoreEntry {
    std::string playerId;
    std::string playerName;
    std::int64_t rank = 0;  // counted from 0, best first
    double score = 0.0;
    std::string metadata;  // JSON text of an object of strings; "" when none was stored
    std::string updated;   // ISO 8601 time of the score's last change (UTC)
};

struct ScorePage {
    std::int64_t offset = 0;
    std::int64_t limit = 0;
    std::int64_t total = 0;
    std::vector<ScoreEntry> results;
};

struct SignInResult {
    std::string playerId;
    std::string sessionToken;
    bool created = false;  // a new player was made for this sign-in
};

// The server's records: players and their sessions, names, leaderboards
// with their versions and scores, and the remote settings; in SQLite (the
// embedded default) or PostgreSQL, with the same schema and the same answers.
// A SQLite file runs in WAL mode; an empty path keeps everything in memory
// (tests). A "postgresql://" target is a server: the schema is brought up to
// date at start, and several processes may share it. Every statement is
// prepared once per connection with placeholders, and every write is
// committed before the call returns. Safe to call from any thread: each call
// holds one connection of a small pool (one for SQLite).
class ServicesStore {
public:
    // The live board of a leaderboard is version "".
    static constexpr const char* kLiveVersion = "";

    static constexpr int kDefaultPoolSize = 4;

    explicit ServicesStore(const std::filesystem::path& target = {}, int poolSize = kDefaultPoolSize);
    ~ServicesStore();
    ServicesStore(const ServicesStore&) = delete;
    ServicesStore& operator=(const ServicesStore&) = delete;

    // Leaderboards and their seeded rows are added when missing (rows already
    // stored are kept, so a restart never resets play); the remote settings
    // are replaced by the seed's. A seed that is not as documented is a
    // ServicesError and changes nothing.
    void ApplySeed(const nlohmann::json& seed);

    // With the token of an earlier sign-in the same player comes back; without
    // one, or with one the server does not know, a new player is made.
    SignInResult SignInAnonymously(const std::string& presentedToken);
    std::optional<std::string> PlayerForToken(const std::string& token);
    // Makes a player without a session (seeded rows, benchmarks).
    std::string CreatePlayer(const std::string& name);

    // The stored name ("Name#1234"), or nothing when the player has none and
    // `generate` is off; with `generate` a name is made up and stored.
    std::optional<std::string> PlayerName(const std::string& playerId, bool generate);
    // Stores `name` followed by '#' and the player's own four digits; gives
    // the stored form. The name must have passed Validation::CheckName.
    std::string SetPlayerName(const std::string& playerId, const std::string& name);

    bool HasLeaderboard(const std::string& leaderboardId);
    bool HasVersion(const std::string& leaderboardId, const std::string& versionId);

    // Adds to the live board; a board that keeps the best score keeps the old
    // row when it is at least as good. Gives the player's row afterwards.
    ScoreEntry AddScore(const std::string& leaderboardId, const std::string& playerId, double score,
                        const std::string& metadataJson);
    std::optional<ScoreEntry> PlayerScore(const std::string& leaderboardId, const std::string& versionId,
                                          const std::string& playerId);
    // Up to `limit` rows on each side of the player, and the player's own;
    // nothing when the player has no score there.
    std::optional<std::vector<ScoreEntry>> PlayerRange(const std::string& leaderboardId, const std::string& versionId,
                                                       const std::string& playerId, int limit);
    ScorePage Scores(const std::string& leaderboardId, const std::string& versionId, std::int64_t offset,
                     std::int64_t limit);
    std::vector<ScoreEntry> ScoresOfPlayers(const std::string& leaderboardId, const std::string& versionId,
                                            const std::vector<std::string>& playerIds,
                                            std::vector<std::string>& notFound);
    // Newest first.
    std::vector<std::string> Versions(const std::string& leaderboardId);
    // Closes the live board into a version of that id and starts it empty.
    void ArchiveVersion(const std::string& leaderboardId, const std::string& versionId);

    // What the store was opened on: a file path, "" for memory, or a URI.
    const std::string& Target() const { return target_; }

    // The remote settings as one object, key to typed value.
    nlohmann::json Settings();

    // The ad network's state, kept here so that every process on the
    // database answers alike: the games initialised, the ads loaded and not
    // yet shown, each game's banner.
    void InitializeAdGame(const std::string& gameId, bool testMode);
    bool AdGameInitialized(const std::string& gameId);
    // A new ad's number, unique on the database; of the game's unit only the
    // newest `keep` loaded ads stay.
    std::int64_t LoadAd(const std::string& gameId, const std::string& unitId, std::int64_t keep);
    // True when the ad was loaded for the game's unit and not yet shown; it
    // is shown from now on.
    bool TakeAd(const std::string& gameId, const std::string& unitId, std::int64_t ad);
    struct AdBanner {
        std::string unitId;
        bool loaded = false;
        bool shown = false;
        std::int64_t position = 4;
    };
    // Gives `change` the game's banner (the default when it has none) in one
    // transaction and stores what it leaves when it returns true.
    AdBanner ChangeAdBanner(const std::string& gameId, const std::function<bool(AdBanner&)>& change);

    class Lease;

private:
    // A row's place on its board: (key, nseq), best first.
    using RankKey = std::pair<double, std::int64_t>;
    struct BetterFirst {
        bool operator()(const RankKey& a, const RankKey& b) const {
            return a.first > b.first || (a.first == b.first && a.second > b.second);
        }
    };
    // A balanced tree that counts its nodes: a rank, an insert and an erase
    // each cost log n.
    using RankOrder = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, BetterFirst, __gnu_pbds::rb_tree_tag,
                                       __gnu_pbds::tree_order_statistics_node_update>;

    class Transaction;
    Transaction Begin();
    // Each board version's rows, read on first use and kept in step with
    // every write, so a rank costs log n rather than a count over everything
    // above it.
    RankOrder& RanksLocked(const std::string& board, const std::string& version);
    std::int64_t RankLocked(const std::string& board, const std::string& version, double key, std::int64_t nseq);
    SqlCursor& Prepare(const char* sql);
    std::int64_t NextSeq();
    std::uint64_t Random();
    void Migrate(SqlConnection& db);
    // Refuses a file that is not this server's (another program's stamp, or
    // tables of its own); writes nothing.
    void CheckOwnership();
    void CreateSchema();
    std::string NewToken(int bytes);
    std::string GeneratedName();
    static std::string TagSuffix(std::int64_t tag);
    std::optional<ScoreEntry> EntryLocked(const std::string& board, const std::string& version,
                                          const std::string& player);
    std::string CreatePlayerLocked(const std::string& name);
    // PostgreSQL: moves a bucket's count of rows.
    void AddToBucketLocked(const std::string& board, const std::string& version, std::int64_t bucket,
                           std::int64_t rows);
    void InsertScoreLocked(const std::string& board, const std::string& version, const std::string& player,
                           double score, bool descending, const std::string& metadata);

    std::string target_;
    bool postgres_ = false;
    std::vector<std::unique_ptr<SqlConnection>> pool_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<SqlConnection*> idle_;
    // SQLite only (its one connection stands for the lease): each board
    // version's rows, read on first use and kept in step with this process's
    // writes; all are dropped when another process commits to the file.
    std::map<std::pair<std::string, std::string>, RankOrder> ranks_;
    std::mutex randomMutex_;
    std::mt19937_64 random_;
    std::int64_t dataVersion_ = -1;  // SQLite's data version when the ranks were last checked
};

}  // namespace server

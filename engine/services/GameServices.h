#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Serial.h"
#include "engine/core/System.h"
#include "engine/core/Task.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// ---- leaderboard records, as the services answer them (validated) ----

struct LeaderboardEntry {
    std::string playerId;
    std::string playerName;
    int rank = 0;  // from 0, best first
    double score = 0.0;
    std::string updatedTime;
    std::optional<std::string> metadata;  // JSON text of an object of strings, when asked for and stored
    Json ToJson() const;
    // Reads one row of the services' answer; a row that is not as the
    // contract says is a "bad_answer" error.
    static LeaderboardEntry FromJson(const Json& answer);
};

// The readers of whole answers take at most `maxEntries` rows of a list.
struct LeaderboardScores {
    std::vector<LeaderboardEntry> results;
    Json ToJson() const;
    static LeaderboardScores FromJson(const Json& answer, std::size_t maxEntries);
};

struct LeaderboardScoresPage {
    int offset = 0;
    int limit = 0;
    int total = 0;
    std::vector<LeaderboardEntry> results;
    Json ToJson() const;
    static LeaderboardScoresPage FromJson(const Json& answer, std::size_t maxEntries);
};

struct LeaderboardVersionScoresPage : LeaderboardScoresPage {
    std::string versionId;
    Json ToJson() const;
};

struct LeaderboardScoresWithNotFound {
    std::vector<LeaderboardEntry> results;
    std::vector<std::string> notFound;
    Json ToJson() const;
    static LeaderboardScoresWithNotFound FromJson(const Json& answer, std::size_t maxEntries);
};

struct LeaderboardVersion {
    std::string id;
};

struct LeaderboardVersions {
    std::vector<LeaderboardVersion> results;  // newest first
    Json ToJson() const;
    static LeaderboardVersions FromJson(const Json& answer, std::size_t maxEntries);
};

struct AddPlayerScoreOptions {
    std::optional<std::map<std::string, std::string>> metadata;
    std::optional<std::string> versionId;  // the services take scores for the live board only
};

struct GetPlayerRangeOptions {
    std::optional<int> rangeLimit;
    std::optional<bool> includeMetadata;
};

struct GetScoresOptions {
    std::optional<int> offset;
    std::optional<int> limit;
    std::optional<bool> includeMetadata;
};

// ---- remote configuration ----

enum class ConfigOrigin : int { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

// The settings as last applied: typed reads with a default. A value of
// another type than asked reads as the default, with a warning.
class RuntimeConfig {
public:
    std::string config() const;  // the whole configuration as JSON text
    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0) const;
    // A text that holds JSON is given as it is; a number or true/false as its JSON text.
    std::string GetJson(const std::string& key, const std::string& defaultValue = "{}") const;

    ConfigOrigin origin = ConfigOrigin::Default;
    Json settings = Json::object();
};

// Where the game's services are and how patient to be with them.
struct GameServicesSettings {
    std::string baseUrl;  // "http://127.0.0.1:PORT"; empty: the services are off
    double connectTimeoutSeconds = 5.0;
    double timeoutSeconds = 10.0;
    std::size_t maxEntries = 200;    // rows taken from one answer
    std::size_t maxSettings = 1000;  // remote values taken from one answer
    std::size_t maxSettingBytes = 64 * 1024;
};

// The client of the game's online services for one world: anonymous sign-in
// (the session token is kept in the data folder, so later runs come back as
// the same player), the player's name, leaderboards and the remote
// configuration. Every operation is a task completed by the network phase;
// what the services answer is validated before anyone sees it. While nobody
// is signed in, the calls that need a player fail at once and send nothing.
class GameServices : public System {
public:
    static constexpr const char* kSessionFileName = "services-session";
    static constexpr const char* kConfigCacheFileName = "remote-config.json";
    static constexpr const char* kNotSignedIn = "not_signed_in: nobody is signed in to the game services";

    explicit GameServices(World& world) : world_(world) {}

    static GameServices& Of(World& world);
    static GameServices& Current();  // throws without a world

    // "${services}" at the start of an address stands for the services' base
    // URL (an empty address when the services are off).
    static std::string ExpandUrl(const std::string& url);

    GameServicesSettings& Settings() { return settings_; }

    // Reads the stored session and the cached configuration. Fails when the
    // services are off.
    Task<void> InitializeAsync();
    bool IsInitialized() const { return initialized_; }

    // ---- authentication ----
    Task<void> SignInAnonymouslyAsync();
    bool IsSignedIn() const { return signedIn_; }
    const std::string& PlayerId() const { return playerId_; }
    // The name last fetched or set; absent before.
    const std::optional<std::string>& PlayerName() const { return playerName_; }
    Task<std::string> UpdatePlayerNameAsync(std::string name);
    Task<std::string> GetPlayerNameAsync(bool autoGenerate);
    void SignOut();
    Event<>& SignedIn() { return signedInEvent_; }
    Event<std::string>& SignInFailed() { return signInFailedEvent_; }

    // ---- leaderboards ----
    Task<LeaderboardEntry> AddPlayerScoreAsync(std::string leaderboardId, double score, AddPlayerScoreOptions options);
    Task<LeaderboardScores> GetPlayerRangeAsync(std::string leaderboardId, GetPlayerRangeOptions options);
    Task<LeaderboardScoresPage> GetScoresAsync(std::string leaderboardId, GetScoresOptions options);
    Task<LeaderboardEntry> GetPlayerScoreAsync(std::string leaderboardId);
    Task<LeaderboardScoresWithNotFound> GetScoresByPlayerIdsAsync(std::string leaderboardId,
                                                                  std::vector<std::string> playerIds);
    Task<LeaderboardVersions> GetVersionsAsync(std::string leaderboardId);
    Task<LeaderboardVersionScoresPage> GetVersionScoresAsync(std::string leaderboardId, std::string versionId,
                                                             GetScoresOptions options);
    Task<LeaderboardEntry> GetVersionPlayerScoreAsync(std::string leaderboardId, std::string versionId);

    // ---- remote configuration ----
    // Fetches and applies the settings, then raises FetchCompleted. With no
    // answer at all (no connection, nobody signed in) the cached settings of
    // an earlier run apply (origin Cached), or none (Default); an error
    // answer fails the fetch and applies nothing.
    Task<ConfigResponse> FetchConfigsAsync(Json userAttributes, Json appAttributes);
    const RuntimeConfig& AppConfig() const { return config_; }
    Event<ConfigResponse>& FetchCompleted() { return fetchCompletedEvent_; }

    // One request to the services, answered with the body's JSON object.
    Task<Json> CallAsync(std::string method, std::string path, std::optional<Json> body, bool authenticated);

private:
    void LoadSession();
    void SaveSession() const;
    bool LoadConfigCache();
    void SaveConfigCache() const;
    void ApplyConfig(const Json& settings, ConfigOrigin origin);

    World& world_;
    GameServicesSettings settings_;
    bool initialized_ = false;
    bool signedIn_ = false;
    std::string playerId_;
    std::string sessionToken_;  // never logged
    std::string storedToken_;   // the one from an earlier run
    std::optional<std::string> playerName_;
    RuntimeConfig config_;
    Event<> signedInEvent_;
    Event<std::string> signInFailedEvent_;
    Event<ConfigResponse> fetchCompletedEvent_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ConfigOrigin, {engine::ConfigOrigin::Default, "Default"},
                  {engine::ConfigOrigin::Cached, "Cached"}, {engine::ConfigOrigin::Remote, "Remote"})

#pragma once

// What the game's services client and the services server agree on: every
// path, every field name and every error kind, spelled once. Both sides
// include this header and nothing else of each other, so a path or a field
// renamed here changes on both at the same build. The standard library only.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace contract {

// ---- paths ----
// Each path that carries ids is a function, so the server builds its route
// pattern from the same text the client sends (an id argument of "([^/]+)").

inline constexpr const char* kSignInPath = "/v1/auth/anonymous";
inline constexpr const char* kPlayerNamePath = "/v1/player/name";
inline constexpr const char* kConfigFetchPath = "/v1/config/fetch";

inline std::string LeaderboardPath(std::string_view board) {
    return "/v1/leaderboards/" + std::string(board);
}
inline std::string ScoresPath(std::string_view board) {
    return LeaderboardPath(board) + "/scores";
}
inline std::string PlayerScorePath(std::string_view board) {
    return ScoresPath(board) + "/player";
}
inline std::string PlayerRangePath(std::string_view board) {
    return ScoresPath(board) + "/player-range";
}
inline std::string PlayersScoresPath(std::string_view board) {
    return ScoresPath(board) + "/players";
}
inline std::string VersionsPath(std::string_view board) {
    return LeaderboardPath(board) + "/versions";
}
inline std::string VersionScoresPath(std::string_view board, std::string_view version) {
    return VersionsPath(board) + "/" + std::string(version) + "/scores";
}
inline std::string VersionPlayerScorePath(std::string_view board, std::string_view version) {
    return VersionScoresPath(board, version) + "/player";
}

inline constexpr const char* kAdsInitializePath = "/v1/ads/initialize";
inline constexpr const char* kAdsLoadPath = "/v1/ads/load";
inline constexpr const char* kAdsShowPath = "/v1/ads/show";
inline constexpr const char* kBannerLoadPath = "/v1/ads/banner/load";
inline constexpr const char* kBannerShowPath = "/v1/ads/banner/show";
inline constexpr const char* kBannerHidePath = "/v1/ads/banner/hide";

inline constexpr const char* kAdminFaultsPath = "/admin/faults";
inline constexpr const char* kAdminJournalPath = "/admin/journal";

// ---- query parameters ----
namespace param {
inline constexpr const char* kGenerate = "generate";
inline constexpr const char* kOffset = "offset";
inline constexpr const char* kLimit = "limit";
inline constexpr const char* kRangeLimit = "rangeLimit";
inline constexpr const char* kIncludeMetadata = "includeMetadata";
}  // namespace param

// ---- body fields ----
namespace field {
// sign-in and names
inline constexpr const char* kPlayerId = "playerId";
inline constexpr const char* kSessionToken = "sessionToken";
inline constexpr const char* kCreated = "created";
inline constexpr const char* kName = "name";
// leaderboard rows and pages
inline constexpr const char* kPlayerName = "playerName";
inline constexpr const char* kRank = "rank";
inline constexpr const char* kScore = "score";
inline constexpr const char* kUpdatedTime = "updatedTime";
inline constexpr const char* kMetadata = "metadata";
inline constexpr const char* kResults = "results";
inline constexpr const char* kOffset = "offset";
inline constexpr const char* kLimit = "limit";
inline constexpr const char* kTotal = "total";
inline constexpr const char* kVersionId = "versionId";
inline constexpr const char* kVersions = "versions";
inline constexpr const char* kId = "id";
inline constexpr const char* kPlayerIds = "playerIds";
inline constexpr const char* kNotFound = "notFound";
inline constexpr const char* kIncludeMetadata = "includeMetadata";
// remote settings
inline constexpr const char* kUserAttributes = "userAttributes";
inline constexpr const char* kAppAttributes = "appAttributes";
inline constexpr const char* kOrigin = "origin";
inline constexpr const char* kSettings = "settings";
// ad network
inline constexpr const char* kGameId = "gameId";
inline constexpr const char* kTestMode = "testMode";
inline constexpr const char* kUnitId = "unitId";
inline constexpr const char* kFilled = "filled";
inline constexpr const char* kAdId = "adId";
inline constexpr const char* kType = "type";
inline constexpr const char* kOutcome = "outcome";
inline constexpr const char* kDurationMs = "durationMs";
inline constexpr const char* kClicked = "clicked";
inline constexpr const char* kLoaded = "loaded";
inline constexpr const char* kShown = "shown";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kDestroy = "destroy";
// every error answer: {"error": {"kind": ..., "message": ...}}
inline constexpr const char* kError = "error";
inline constexpr const char* kKind = "kind";
inline constexpr const char* kMessage = "message";
}  // namespace field

// What the remote settings answer names as their origin.
inline constexpr const char* kRemoteOrigin = "remote";

// The values of an ad show's "outcome".
inline constexpr const char* kOutcomeCompleted = "completed";
inline constexpr const char* kOutcomeSkipped = "skipped";
inline constexpr const char* kOutcomeUnknown = "unknown";

// ---- error kinds ----
// Every "kind" an error answer of the server can carry.
enum class ErrorKind : int {
    BadRequest,
    NotSignedIn,
    Forbidden,
    NotFound,
    MethodNotAllowed,
    Timeout,
    TooLarge,
    TooManyRequests,
    Unavailable,
    Internal,
    // the ad network's own
    NotInitialized,
    InvalidArgument,
    NotReady,
    NoFill,
};

inline constexpr std::array<std::pair<ErrorKind, std::string_view>, 14> kErrorKindNames = {{
    {ErrorKind::BadRequest, "bad_request"},
    {ErrorKind::NotSignedIn, "not_signed_in"},
    {ErrorKind::Forbidden, "forbidden"},
    {ErrorKind::NotFound, "not_found"},
    {ErrorKind::MethodNotAllowed, "method_not_allowed"},
    {ErrorKind::Timeout, "timeout"},
    {ErrorKind::TooLarge, "too_large"},
    {ErrorKind::TooManyRequests, "too_many_requests"},
    {ErrorKind::Unavailable, "unavailable"},
    {ErrorKind::Internal, "internal"},
    {ErrorKind::NotInitialized, "not_initialized"},
    {ErrorKind::InvalidArgument, "invalid_argument"},
    {ErrorKind::NotReady, "not_ready"},
    {ErrorKind::NoFill, "no_fill"},
}};

constexpr std::string_view Name(ErrorKind kind) {
    for (const auto& [k, name] : kErrorKindNames)
        if (k == kind) return name;
    return "internal";
}

constexpr std::optional<ErrorKind> ErrorKindNamed(std::string_view name) {
    for (const auto& [k, n] : kErrorKindNames)
        if (n == name) return k;
    return std::nullopt;
}

// The kind an answer of that status carries when nothing more precise applies
// (a refusal of the HTTP layer, an injected fault).
constexpr ErrorKind KindForStatus(int status) {
    switch (status) {
        case 400:
            return ErrorKind::BadRequest;
        case 401:
            return ErrorKind::NotSignedIn;
        case 403:
            return ErrorKind::Forbidden;
        case 404:
            return ErrorKind::NotFound;
        case 405:
            return ErrorKind::MethodNotAllowed;
        case 408:
            return ErrorKind::Timeout;
        case 413:
        case 414:
        case 431:
            return ErrorKind::TooLarge;
        case 429:
            return ErrorKind::TooManyRequests;
        case 503:
            return ErrorKind::Unavailable;
        default:
            return status >= 500 ? ErrorKind::Internal : ErrorKind::BadRequest;
    }
}

// Seconds a client is asked to wait (Retry-After) when the server's store is
// out of reach for a moment.
inline constexpr int kRetryAfterSeconds = 1;

}  // namespace contract

// Leaderboards: scores in, pages, the player's row and range, versions.
#include <climits>
#include <cmath>

#include "server/Endpoint.h"
#include "server/RecordJson.h"
#include "server/Router.h"
#include "server/ServicesServer.h"
#include "server/ServicesStore.h"
#include "server/Validation.h"

namespace server {

using namespace endpoint;
namespace field = contract::field;
namespace param = contract::param;
using contract::ErrorKind;

namespace {

constexpr std::size_t kMaxMetadataMembers = 32;
constexpr std::size_t kMaxMetadataKeyBytes = 64;
constexpr std::size_t kMaxMetadataValueBytes = 1024;

// A metadata object: a few string members of bounded size. Gives the reason
// when it is not acceptable.
std::optional<std::string> CheckMetadata(const nlohmann::json& metadata) {
    if (!metadata.is_object()) return "\"metadata\" must be an object of texts";
    if (metadata.size() > kMaxMetadataMembers) return "\"metadata\" has more than 32 members";
    for (const auto& [key, value] : metadata.items()) {
        if (key.empty() || key.size() > kMaxMetadataKeyBytes) return "a metadata key is empty or too long";
        if (!value.is_string()) return "metadata \"" + key + "\" must be a text";
        if (value.get_ref<const std::string&>().size() > kMaxMetadataValueBytes) {
            return "metadata \"" + key + "\" is longer than 1024 bytes";
        }
    }
    return std::nullopt;
}

// The leaderboard named in the path, checked; nothing after sending 400 or 404.
std::optional<std::string> Board(ServicesStore& store, const HttpRequest& req, HttpResponse& res) {
    std::string id = req.matches[1];
    if (!Validation::IsValidId(id)) {
        SendError(res, 400, ErrorKind::BadRequest, "leaderboard ids are 1 to 64 of A-Z a-z 0-9 _ -");
        return std::nullopt;
    }
    if (!store.HasLeaderboard(id)) {
        SendError(res, 404, ErrorKind::NotFound, "no leaderboard \"" + id + "\"");
        return std::nullopt;
    }
    return id;
}

// The board's version named in the path (live when not `versioned`), checked.
std::optional<std::string> Version(ServicesStore& store, const HttpRequest& req, HttpResponse& res,
                                   const std::string& board, bool versioned) {
    if (!versioned) return std::string(ServicesStore::kLiveVersion);
    std::string id = req.matches[2];
    if (!Validation::IsValidId(id)) {
        SendError(res, 400, ErrorKind::BadRequest, "version ids are 1 to 64 of A-Z a-z 0-9 _ -");
        return std::nullopt;
    }
    if (!store.HasVersion(board, id)) {
        SendError(res, 404, ErrorKind::NotFound, "no version \"" + id + "\" of leaderboard \"" + board + "\"");
        return std::nullopt;
    }
    return id;
}

}  // namespace

void BoardRoutes(Router& router, ServicesStore& store) {
    router.Post(contract::ScoresPath(kIdGroup), [&store](const HttpRequest& req, HttpResponse& res) {
        auto player = Player(store, req, res);
        if (!player) return;
        auto id = Board(store, req, res);
        if (!id) return;
        auto body = ObjectBody(req, res, false);
        if (!body) return;
        if (!body->contains(field::kScore) || !body->at(field::kScore).is_number() ||
            !std::isfinite(body->at(field::kScore).get<double>())) {
            SendError(res, 400, ErrorKind::BadRequest, "\"score\" must be a finite number");
            return;
        }
        if (body->contains(field::kVersionId) && !body->at(field::kVersionId).is_null()) {
            SendError(res, 400, ErrorKind::BadRequest, "scores go to the current version: leave \"versionId\" out");
            return;
        }
        std::string metadata;
        if (body->contains(field::kMetadata) && !body->at(field::kMetadata).is_null()) {
            if (auto reason = CheckMetadata(body->at(field::kMetadata))) {
                SendError(res, 400, ErrorKind::BadRequest, *reason);
                return;
            }
            metadata = body->at(field::kMetadata).dump();
        }
        auto entry = store.AddScore(*id, *player, body->at(field::kScore).get<double>(), metadata);
        SendJson(res, 200, EntryJson(entry, true));
    });

    auto scores = [&store](bool versioned) {
        return [&store, versioned](const HttpRequest& req, HttpResponse& res) {
            if (!Player(store, req, res)) return;
            auto id = Board(store, req, res);
            if (!id) return;
            auto version = Version(store, req, res, *id, versioned);
            if (!version) return;
            std::int64_t offset = 0, limit = 0;
            bool metadata = false;
            if (!IntParam(req, res, param::kOffset, 0, 0, INT32_MAX, offset)) return;
            if (!IntParam(req, res, param::kLimit, 10, 1, ServicesServer::kMaxPageLimit, limit)) return;
            if (!BoolParam(req, res, param::kIncludeMetadata, metadata)) return;
            auto page = PageJson(store.Scores(*id, *version, offset, limit), metadata);
            if (versioned) page[field::kVersionId] = *version;
            SendJson(res, 200, page);
        };
    };
    auto playerScore = [&store](bool versioned) {
        return [&store, versioned](const HttpRequest& req, HttpResponse& res) {
            auto player = Player(store, req, res);
            if (!player) return;
            auto id = Board(store, req, res);
            if (!id) return;
            auto version = Version(store, req, res, *id, versioned);
            if (!version) return;
            bool metadata = false;
            if (!BoolParam(req, res, param::kIncludeMetadata, metadata)) return;
            auto entry = store.PlayerScore(*id, *version, *player);
            if (!entry) {
                SendError(res, 404, ErrorKind::NotFound, "the player has no score on this leaderboard");
                return;
            }
            SendJson(res, 200, EntryJson(*entry, metadata));
        };
    };
    router.Get(contract::ScoresPath(kIdGroup), scores(false));
    router.Get(contract::PlayerScorePath(kIdGroup), playerScore(false));
    router.Get(contract::VersionScoresPath(kIdGroup, kIdGroup), scores(true));
    router.Get(contract::VersionPlayerScorePath(kIdGroup, kIdGroup), playerScore(true));

    router.Get(contract::PlayerRangePath(kIdGroup), [&store](const HttpRequest& req, HttpResponse& res) {
        auto player = Player(store, req, res);
        if (!player) return;
        auto id = Board(store, req, res);
        if (!id) return;
        std::int64_t limit = 0;
        bool metadata = false;
        if (!IntParam(req, res, param::kRangeLimit, 5, 0, ServicesServer::kMaxRangeLimit, limit)) return;
        if (!BoolParam(req, res, param::kIncludeMetadata, metadata)) return;
        auto rows = store.PlayerRange(*id, ServicesStore::kLiveVersion, *player, static_cast<int>(limit));
        if (!rows) {
            SendError(res, 404, ErrorKind::NotFound, "the player has no score on this leaderboard");
            return;
        }
        SendJson(res, 200, {{field::kResults, EntriesJson(*rows, metadata)}});
    });

    router.Post(contract::PlayersScoresPath(kIdGroup), [&store](const HttpRequest& req, HttpResponse& res) {
        if (!Player(store, req, res)) return;
        auto id = Board(store, req, res);
        if (!id) return;
        auto body = ObjectBody(req, res, false);
        if (!body) return;
        if (!body->contains(field::kPlayerIds) || !body->at(field::kPlayerIds).is_array()) {
            SendError(res, 400, ErrorKind::BadRequest, "\"playerIds\" must be a list of player ids");
            return;
        }
        const auto& list = body->at(field::kPlayerIds);
        if (list.size() > static_cast<std::size_t>(ServicesServer::kMaxPlayerIds)) {
            SendError(res, 400, ErrorKind::BadRequest, "at most 100 player ids");
            return;
        }
        std::vector<std::string> ids;
        for (const auto& item : list) {
            if (!item.is_string() || !Validation::IsValidId(item.get_ref<const std::string&>())) {
                SendError(res, 400, ErrorKind::BadRequest, "player ids are 1 to 64 of A-Z a-z 0-9 _ -");
                return;
            }
            ids.push_back(item.get<std::string>());
        }
        bool metadata = false;
        if (body->contains(field::kIncludeMetadata)) {
            if (!body->at(field::kIncludeMetadata).is_boolean()) {
                SendError(res, 400, ErrorKind::BadRequest, "\"includeMetadata\" must be true or false");
                return;
            }
            metadata = body->at(field::kIncludeMetadata).get<bool>();
        }
        std::vector<std::string> notFound;
        auto rows = store.ScoresOfPlayers(*id, ServicesStore::kLiveVersion, ids, notFound);
        SendJson(res, 200, {{field::kResults, EntriesJson(rows, metadata)}, {field::kNotFound, notFound}});
    });

    router.Get(contract::VersionsPath(kIdGroup), [&store](const HttpRequest& req, HttpResponse& res) {
        if (!Player(store, req, res)) return;
        auto id = Board(store, req, res);
        if (!id) return;
        nlohmann::json versions = nlohmann::json::array();
        for (const auto& v : store.Versions(*id)) versions.push_back({{field::kId, v}});
        SendJson(res, 200, {{field::kVersions, versions}});
    });
}

}  // namespace server

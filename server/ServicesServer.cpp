#include "server/ServicesServer.h"

#include <signal.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <optional>
#include <regex>

#include "server/AdNetwork.h"
#include "server/HttpServer.h"
#include "server/Validation.h"

namespace server {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr std::size_t kJournalBodyBytes = 200;
constexpr int kMaxBodyDepth = 8;
constexpr std::size_t kMaxMetadataMembers = 32;
constexpr std::size_t kMaxMetadataKeyBytes = 64;
constexpr std::size_t kMaxMetadataValueBytes = 1024;
constexpr std::size_t kMaxAttributeMembers = 32;
constexpr std::size_t kMaxAttributeTextBytes = 256;

const char* KindForStatus(int status) {
    switch (status) {
        case 400: return "bad_request";
        case 401: return "not_signed_in";
        case 403: return "forbidden";
        case 404: return "not_found";
        case 405: return "method_not_allowed";
        case 408: return "timeout";
        case 413: return "too_large";
        case 414: return "too_large";
        case 431: return "too_large";
        case 429: return "too_many_requests";
        case 503: return "unavailable";
        default: return status >= 500 ? "internal" : "bad_request";
    }
}

void SendJson(HttpResponse& res, int status, const nlohmann::json& body) {
    res.status = status;
    // Replace, not throw: a body cut for the journal may end inside a character.
    res.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    res.contentType = kJsonType;
}

void SendError(HttpResponse& res, int status, const std::string& kind, const std::string& message) {
    SendJson(res, status, {{"error", {{"kind", kind}, {"message", message}}}});
}

// What the fault script decided for one request, as the journal shows it.
struct RequestState {
    int delayMs = 0;
    std::string fault;
};

std::optional<std::int64_t> ParseInteger(const std::string& text) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// Reads an optional whole-number query parameter; sends 400 and gives false when bad.
bool IntParam(const HttpRequest& req, HttpResponse& res, const char* name, std::int64_t fallback,
              std::int64_t min, std::int64_t max, std::int64_t& out) {
    if (!req.HasParam(name)) {
        out = fallback;
        return true;
    }
    auto value = ParseInteger(req.Param(name));
    if (!value || *value < min || *value > max) {
        SendError(res, 400, "bad_request",
                  std::string("\"") + name + "\" must be a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max));
        return false;
    }
    out = *value;
    return true;
}

bool BoolParam(const HttpRequest& req, HttpResponse& res, const char* name, bool& out) {
    if (!req.HasParam(name)) return true;
    auto value = req.Param(name);
    if (value == "true" || value == "1") {
        out = true;
    } else if (value == "false" || value == "0") {
        out = false;
    } else {
        SendError(res, 400, "bad_request", std::string("\"") + name + "\" must be true or false");
        return false;
    }
    return true;
}

// The body as a JSON object; an empty body reads as {} when allowed.
std::optional<nlohmann::json> ObjectBody(const HttpRequest& req, HttpResponse& res, bool allowEmpty) {
    if (req.body.empty() && allowEmpty) return nlohmann::json::object();
    if (Validation::JsonDepth(req.body) > kMaxBodyDepth) {
        SendError(res, 400, "bad_request", "the body is nested too deeply");
        return std::nullopt;
    }
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        SendError(res, 400, "bad_request", "the body is not valid JSON");
        return std::nullopt;
    }
    if (!body.is_object()) {
        SendError(res, 400, "bad_request", "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

nlohmann::json EntryJson(const ScoreEntry& entry, bool withMetadata) {
    nlohmann::json j = {{"playerId", entry.playerId},
                        {"playerName", entry.playerName},
                        {"rank", entry.rank},
                        {"score", entry.score},
                        {"updatedTime", entry.updated}};
    if (withMetadata && !entry.metadata.empty()) {
        auto metadata = nlohmann::json::parse(entry.metadata, nullptr, false);
        if (metadata.is_object()) j["metadata"] = std::move(metadata);
    }
    return j;
}

nlohmann::json EntriesJson(const std::vector<ScoreEntry>& entries, bool withMetadata) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries) list.push_back(EntryJson(e, withMetadata));
    return list;
}

nlohmann::json PageJson(const ScorePage& page, bool withMetadata) {
    return {{"offset", page.offset},
            {"limit", page.limit},
            {"total", page.total},
            {"results", EntriesJson(page.results, withMetadata)}};
}

// Checks a metadata object: a few string members of bounded size. Gives the
// reason when it is not acceptable.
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

std::optional<std::string> CheckAttributes(const nlohmann::json& body, const char* name) {
    if (!body.contains(name)) return std::nullopt;
    const auto& attributes = body.at(name);
    if (!attributes.is_object()) return std::string("\"") + name + "\" must be an object";
    if (attributes.size() > kMaxAttributeMembers) return std::string("\"") + name + "\" has more than 32 members";
    for (const auto& [key, value] : attributes.items()) {
        if (key.empty() || key.size() > kMaxMetadataKeyBytes) return "an attribute name is empty or too long";
        if (value.is_string()) {
            if (value.get_ref<const std::string&>().size() > kMaxAttributeTextBytes) {
                return "attribute \"" + key + "\" is longer than 256 bytes";
            }
        } else if (!value.is_number() && !value.is_boolean()) {
            return "attribute \"" + key + "\" must be a number, true/false or a text";
        }
    }
    return std::nullopt;
}

constexpr const char* kStorePage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Lantern</title></head>\n"
    "<body><h1>Lantern</h1><p>A lantern-lit adventure. Version 1.0.0.</p></body></html>\n";

}  // namespace

struct ServicesServer::Impl {
    using Body = std::function<void(const HttpRequest&, HttpResponse&)>;
    struct Route {
        std::string method;
        std::regex pattern;
        Body body;
    };

    ServicesOptions options;
    std::unique_ptr<ServicesStore> store;
    AdNetwork ads;
    std::unique_ptr<HttpServer> http;
    std::vector<Route> routes;
    std::atomic<bool> running{false};
    int port = 0;

    mutable std::mutex faultsMutex;
    FaultScript faults;

    // Held requests: each entry releases one (its connection is dropped).
    std::mutex holdsMutex;
    std::vector<std::function<void()>> holds;

    mutable std::mutex journalMutex;
    std::deque<JournalEntry> journal;

    void Log(const std::string& line) const {
        if (options.log) options.log(line);
    }

    void Record(const HttpRequest& req, int status, const RequestState& state) {
        JournalEntry entry;
        entry.method = req.method;
        entry.path = req.path;
        entry.query = req.query;
        entry.status = status;
        entry.body = req.body.substr(0, kJournalBodyBytes);
        entry.fault = state.fault;
        entry.delayMs = state.delayMs;
        std::lock_guard lock(journalMutex);
        journal.push_back(std::move(entry));
        while (journal.size() > options.journalCapacity) journal.pop_front();
    }

    void Get(const std::string& pattern, Body body) { routes.push_back({"GET", std::regex(pattern), std::move(body)}); }
    void Post(const std::string& pattern, Body body) { routes.push_back({"POST", std::regex(pattern), std::move(body)}); }
    void Put(const std::string& pattern, Body body) { routes.push_back({"PUT", std::regex(pattern), std::move(body)}); }
    void Delete(const std::string& pattern, Body body) {
        routes.push_back({"DELETE", std::regex(pattern), std::move(body)});
    }

    // Every request starts here, on a connection thread: the fault script
    // is applied first (its waits hold no thread), then the endpoint runs on
    // a worker.
    void OnRequest(HttpRequest&& request, HttpResponder responder) {
        auto req = std::make_shared<HttpRequest>(std::move(request));
        RequestState state;
        FaultDecision decision;
        if (req->path.rfind("/admin/", 0) != 0) {
            std::lock_guard lock(faultsMutex);
            decision = faults.Decide(req->method, req->path);
        }
        if (decision.delayMs > 0) {
            state.fault = "delay";
            state.delayMs = decision.delayMs;
            http->RunAfter(decision.delayMs, [this, req, responder, state, decision](bool) {
                AfterDelay(req, responder, state, decision);
            });
            return;
        }
        AfterDelay(req, responder, state, decision);
    }

    void AfterDelay(const std::shared_ptr<HttpRequest>& req, const HttpResponder& responder, RequestState state,
                    const FaultDecision& decision) {
        switch (decision.action) {
            case FaultAction::None:
                break;
            case FaultAction::Error: {
                state.fault = "error";
                HttpResponse res;
                SendError(res, decision.status, KindForStatus(decision.status), "injected fault");
                // The body may be unread; this connection cannot carry another request.
                res.close = true;
                Record(*req, decision.status, state);
                responder.Send(std::move(res));
                return;
            }
            case FaultAction::Hang: {
                state.fault = "hang";
                // Journaled first: a test reads the journal once its client gave up.
                Record(*req, 0, state);
                auto release = http->RunAfter(decision.hangMs, [responder](bool) { responder.Drop(); });
                std::lock_guard lock(holdsMutex);
                holds.push_back(std::move(release));
                return;
            }
            case FaultAction::Drop:
                state.fault = decision.offline ? "offline" : "drop";
                Record(*req, 0, state);
                responder.Drop();
                return;
        }
        const Route* route = nullptr;
        std::smatch match;
        for (const auto& r : routes) {
            if (r.method == req->method && std::regex_match(req->path, match, r.pattern)) {
                route = &r;
                break;
            }
        }
        if (route == nullptr) {
            HttpResponse res;
            SendError(res, 404, "not_found", "no such endpoint");
            Record(*req, 404, state);
            responder.Send(std::move(res));
            return;
        }
        for (const auto& m : match) req->matches.push_back(m.str());
        http->RunBlocking([this, req, responder, state, route] {
            HttpResponse res;
            try {
                route->body(*req, res);
            } catch (const std::exception& e) {
                Log(std::string("services: ") + req->method + " " + req->path + " failed: " + e.what());
                SendError(res, 500, "internal", "the server failed to answer");
            }
            // Journaled before the answer leaves, so a client that has its
            // answer finds the request in the journal.
            Record(*req, res.status, state);
            responder.Send(std::move(res));
        });
    }

    // The answer to a request the HTTP layer refused: the same error body as
    // the endpoints' own, journaled like them.
    HttpResponse Refusal(const HttpRequest& req, int status, const std::string& message) {
        HttpResponse res;
        SendError(res, status, KindForStatus(status), message);
        Record(req, status, RequestState{});
        return res;
    }

    // Endpoints fill the answer; the status starts at 200.
    static Body Endpoint(Body body) {
        return [body = std::move(body)](const HttpRequest& req, HttpResponse& res) {
            res.status = 200;
            body(req, res);
        };
    }

    void ReleaseHolds() {
        std::vector<std::function<void()>> released;
        {
            std::lock_guard lock(holdsMutex);
            released.swap(holds);
        }
        for (auto& release : released) release();
    }

    // The signed-in player of the request, or nothing after sending 401.
    std::optional<std::string> Player(const HttpRequest& req, HttpResponse& res) {
        std::string header = req.Header("Authorization");
        const std::string prefix = "Bearer ";
        if (header.rfind(prefix, 0) != 0 || header.size() == prefix.size()) {
            SendError(res, 401, "not_signed_in", "sign in first: no bearer token");
            return std::nullopt;
        }
        std::string token = header.substr(prefix.size());
        if (!Validation::IsPlausibleToken(token)) {
            SendError(res, 401, "not_signed_in", "the session token is not known");
            return std::nullopt;
        }
        auto player = store->PlayerForToken(token);
        if (!player) SendError(res, 401, "not_signed_in", "the session token is not known");
        return player;
    }

    // The leaderboard named in the path, checked; nothing after sending 400 or 404.
    std::optional<std::string> Board(const HttpRequest& req, HttpResponse& res) {
        std::string id = req.matches[1];
        if (!Validation::IsValidId(id)) {
            SendError(res, 400, "bad_request", "leaderboard ids are 1 to 64 of A-Z a-z 0-9 _ -");
            return std::nullopt;
        }
        if (!store->HasLeaderboard(id)) {
            SendError(res, 404, "not_found", "no leaderboard \"" + id + "\"");
            return std::nullopt;
        }
        return id;
    }

    std::optional<std::string> Version(const HttpRequest& req, HttpResponse& res, const std::string& board) {
        std::string id = req.matches[2];
        if (!Validation::IsValidId(id)) {
            SendError(res, 400, "bad_request", "version ids are 1 to 64 of A-Z a-z 0-9 _ -");
            return std::nullopt;
        }
        if (!store->HasVersion(board, id)) {
            SendError(res, 404, "not_found", "no version \"" + id + "\" of leaderboard \"" + board + "\"");
            return std::nullopt;
        }
        return id;
    }

    void Routes() {
        Get("/", Endpoint([](const auto&, auto& res) {
            res.body = "Lantern services\n";
            res.contentType = "text/plain";
        }));
        Get("/store", Endpoint([](const auto&, auto& res) {
            res.body = kStorePage;
            res.contentType = "text/html; charset=utf-8";
        }));

        Post("/v1/auth/anonymous", Endpoint([this](const auto& req, auto& res) {
            std::string header = req.Header("Authorization");
            std::string token = header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
            if (!Validation::IsPlausibleToken(token)) token.clear();
            auto result = store->SignInAnonymously(token);
            SendJson(res, 200,
                     {{"playerId", result.playerId}, {"sessionToken", result.sessionToken}, {"created", result.created}});
        }));

        Get("/v1/player/name", Endpoint([this](const auto& req, auto& res) {
            auto player = Player(req, res);
            if (!player) return;
            bool generate = false;
            if (!BoolParam(req, res, "generate", generate)) return;
            auto name = store->PlayerName(*player, generate);
            SendJson(res, 200, {{"name", name ? nlohmann::json(*name) : nlohmann::json(nullptr)}});
        }));

        Put("/v1/player/name", Endpoint([this](const auto& req, auto& res) {
            auto player = Player(req, res);
            if (!player) return;
            auto body = ObjectBody(req, res, false);
            if (!body) return;
            if (!body->contains("name") || !body->at("name").is_string()) {
                SendError(res, 400, "bad_request", "\"name\" must be a text");
                return;
            }
            const auto& name = body->at("name").template get_ref<const std::string&>();
            if (auto reason = Validation::CheckName(name)) {
                SendError(res, 400, "bad_request", *reason);
                return;
            }
            SendJson(res, 200, {{"name", store->SetPlayerName(*player, name)}});
        }));

        const std::string board = R"(/v1/leaderboards/([^/]+))";
        Post(board + "/scores", Endpoint([this](const auto& req, auto& res) {
            auto player = Player(req, res);
            if (!player) return;
            auto id = Board(req, res);
            if (!id) return;
            auto body = ObjectBody(req, res, false);
            if (!body) return;
            if (!body->contains("score") || !body->at("score").is_number() ||
                !std::isfinite(body->at("score").template get<double>())) {
                SendError(res, 400, "bad_request", "\"score\" must be a finite number");
                return;
            }
            if (body->contains("versionId") && !body->at("versionId").is_null()) {
                SendError(res, 400, "bad_request", "scores go to the current version: leave \"versionId\" out");
                return;
            }
            std::string metadata;
            if (body->contains("metadata") && !body->at("metadata").is_null()) {
                if (auto reason = CheckMetadata(body->at("metadata"))) {
                    SendError(res, 400, "bad_request", *reason);
                    return;
                }
                metadata = body->at("metadata").dump();
            }
            auto entry = store->AddScore(*id, *player, body->at("score").template get<double>(), metadata);
            SendJson(res, 200, EntryJson(entry, true));
        }));

        auto scores = [this](bool versioned) {
            return Endpoint([this, versioned](const auto& req, auto& res) {
                if (!Player(req, res)) return;
                auto id = Board(req, res);
                if (!id) return;
                std::string version = ServicesStore::kLiveVersion;
                if (versioned) {
                    auto v = Version(req, res, *id);
                    if (!v) return;
                    version = *v;
                }
                std::int64_t offset = 0, limit = 0;
                bool metadata = false;
                if (!IntParam(req, res, "offset", 0, 0, INT32_MAX, offset)) return;
                if (!IntParam(req, res, "limit", 10, 1, kMaxPageLimit, limit)) return;
                if (!BoolParam(req, res, "includeMetadata", metadata)) return;
                auto page = PageJson(store->Scores(*id, version, offset, limit), metadata);
                if (versioned) page["versionId"] = version;
                SendJson(res, 200, page);
            });
        };
        auto playerScore = [this](bool versioned) {
            return Endpoint([this, versioned](const auto& req, auto& res) {
                auto player = Player(req, res);
                if (!player) return;
                auto id = Board(req, res);
                if (!id) return;
                std::string version = ServicesStore::kLiveVersion;
                if (versioned) {
                    auto v = Version(req, res, *id);
                    if (!v) return;
                    version = *v;
                }
                bool metadata = false;
                if (!BoolParam(req, res, "includeMetadata", metadata)) return;
                auto entry = store->PlayerScore(*id, version, *player);
                if (!entry) {
                    SendError(res, 404, "not_found", "the player has no score on this leaderboard");
                    return;
                }
                SendJson(res, 200, EntryJson(*entry, metadata));
            });
        };
        Get(board + "/scores", scores(false));
        Get(board + "/scores/player", playerScore(false));
        Get(board + R"(/versions/([^/]+)/scores)", scores(true));
        Get(board + R"(/versions/([^/]+)/scores/player)", playerScore(true));

        Get(board + "/scores/player-range", Endpoint([this](const auto& req, auto& res) {
            auto player = Player(req, res);
            if (!player) return;
            auto id = Board(req, res);
            if (!id) return;
            std::int64_t limit = 0;
            bool metadata = false;
            if (!IntParam(req, res, "rangeLimit", 5, 0, kMaxRangeLimit, limit)) return;
            if (!BoolParam(req, res, "includeMetadata", metadata)) return;
            auto rows = store->PlayerRange(*id, ServicesStore::kLiveVersion, *player, static_cast<int>(limit));
            if (!rows) {
                SendError(res, 404, "not_found", "the player has no score on this leaderboard");
                return;
            }
            SendJson(res, 200, {{"results", EntriesJson(*rows, metadata)}});
        }));

        Post(board + "/scores/players", Endpoint([this](const auto& req, auto& res) {
            if (!Player(req, res)) return;
            auto id = Board(req, res);
            if (!id) return;
            auto body = ObjectBody(req, res, false);
            if (!body) return;
            if (!body->contains("playerIds") || !body->at("playerIds").is_array()) {
                SendError(res, 400, "bad_request", "\"playerIds\" must be a list of player ids");
                return;
            }
            const auto& list = body->at("playerIds");
            if (list.size() > static_cast<std::size_t>(kMaxPlayerIds)) {
                SendError(res, 400, "bad_request", "at most 100 player ids");
                return;
            }
            std::vector<std::string> ids;
            for (const auto& item : list) {
                if (!item.is_string() || !Validation::IsValidId(item.template get_ref<const std::string&>())) {
                    SendError(res, 400, "bad_request", "player ids are 1 to 64 of A-Z a-z 0-9 _ -");
                    return;
                }
                ids.push_back(item.template get<std::string>());
            }
            bool metadata = false;
            if (body->contains("includeMetadata")) {
                if (!body->at("includeMetadata").is_boolean()) {
                    SendError(res, 400, "bad_request", "\"includeMetadata\" must be true or false");
                    return;
                }
                metadata = body->at("includeMetadata").template get<bool>();
            }
            std::vector<std::string> notFound;
            auto rows = store->ScoresOfPlayers(*id, ServicesStore::kLiveVersion, ids, notFound);
            SendJson(res, 200, {{"results", EntriesJson(rows, metadata)}, {"notFound", notFound}});
        }));

        Get(board + "/versions", Endpoint([this](const auto& req, auto& res) {
            if (!Player(req, res)) return;
            auto id = Board(req, res);
            if (!id) return;
            nlohmann::json versions = nlohmann::json::array();
            for (const auto& v : store->Versions(*id)) versions.push_back({{"id", v}});
            SendJson(res, 200, {{"versions", versions}});
        }));

        Post("/v1/config/fetch", Endpoint([this](const auto& req, auto& res) {
            if (!Player(req, res)) return;
            auto body = ObjectBody(req, res, true);
            if (!body) return;
            for (const char* name : {"userAttributes", "appAttributes"}) {
                if (auto reason = CheckAttributes(*body, name)) {
                    SendError(res, 400, "bad_request", *reason);
                    return;
                }
            }
            SendJson(res, 200, {{"origin", "remote"}, {"settings", store->Settings()}});
        }));

        // The ad network: no sign-in, the game id travels in the body.
        auto adRoute = [this](AdAnswer (AdNetwork::*call)(const nlohmann::json&)) {
            return Endpoint([this, call](const auto& req, auto& res) {
                auto body = ObjectBody(req, res, false);
                if (!body) return;
                AdAnswer answer = (ads.*call)(*body);
                SendJson(res, answer.status, answer.body);
            });
        };
        Post("/v1/ads/initialize", adRoute(&AdNetwork::Initialize));
        Post("/v1/ads/load", adRoute(&AdNetwork::Load));
        Post("/v1/ads/show", adRoute(&AdNetwork::Show));
        Post("/v1/ads/banner/load", adRoute(&AdNetwork::BannerLoad));
        Post("/v1/ads/banner/show", adRoute(&AdNetwork::BannerShow));
        Post("/v1/ads/banner/hide", adRoute(&AdNetwork::BannerHide));

        if (!options.admin) return;
        auto loopback = [](const HttpRequest& req, HttpResponse& res) {
            if (req.remoteAddress == "127.0.0.1" || req.remoteAddress == "::1") return true;
            SendError(res, 403, "forbidden", "the admin endpoints answer loopback callers only");
            return false;
        };
        Put("/admin/faults", Endpoint([this, loopback](const auto& req, auto& res) {
            if (!loopback(req, res)) return;
            auto body = ObjectBody(req, res, false);
            if (!body) return;
            try {
                SetFaults(FaultScript::FromJson(*body));
            } catch (const ServicesError& e) {
                SendError(res, 400, "bad_request", e.what());
                return;
            }
            SendJson(res, 200, {{"ok", true}});
        }));
        Delete("/admin/faults", Endpoint([this, loopback](const auto& req, auto& res) {
            if (!loopback(req, res)) return;
            SetFaults(FaultScript{});
            SendJson(res, 200, {{"ok", true}});
        }));
        Get("/admin/journal", Endpoint([this, loopback](const auto& req, auto& res) {
            if (!loopback(req, res)) return;
            nlohmann::json list = nlohmann::json::array();
            std::lock_guard lock(journalMutex);
            for (const auto& e : journal) {
                list.push_back({{"method", e.method},
                                {"path", e.path},
                                {"query", e.query},
                                {"status", e.status},
                                {"body", e.body},
                                {"fault", e.fault},
                                {"delayMs", e.delayMs}});
            }
            SendJson(res, 200, {{"journal", list}});
        }));
    }

    void SetFaults(FaultScript script) {
        ads.SetScript(script.ads);
        {
            std::lock_guard lock(faultsMutex);
            faults = std::move(script);
        }
        // A new script frees the requests the old one held.
        ReleaseHolds();
    }
};

ServicesServer::ServicesServer(ServicesOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->faults = impl_->options.faults;
}

ServicesServer::~ServicesServer() { Stop(); }

std::string ServicesServer::Start() {
    auto& d = *impl_;
    if (d.running) return BaseUrl();
    // A peer that goes away mid-answer must not end the whole process.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);

    d.store.reset();
    d.store = std::make_unique<ServicesStore>(d.options.databaseFile);
    try {
        if (!d.options.seed.is_null()) d.store->ApplySeed(d.options.seed);
    } catch (const DatabaseError& e) {
        // The seed is the first write: a file that takes none is as unusable
        // as one that does not open.
        d.store.reset();
        throw DatabaseOpenError(d.options.databaseFile.empty() ? ":memory:" : d.options.databaseFile.string(),
                                e.Reason());
    }
    if (d.options.seed.is_object() && d.options.seed.contains("ads")) d.ads.ApplySeed(d.options.seed.at("ads"));
    d.ads.SetScript(d.faults.ads);

    HttpLimits limits;
    limits.maxBodyBytes = kMaxBodyBytes;
    limits.requestTimeoutMs = d.options.readTimeoutMs;
    limits.writeTimeoutMs = d.options.writeTimeoutMs;
    limits.idleTimeoutMs = d.options.idleTimeoutMs;
    limits.maxConnections = d.options.maxConnections;
    limits.maxHeaders = d.options.maxHeaders;
    limits.maxHeaderBytes = d.options.maxHeaderBytes;
    limits.ioThreads = d.options.ioThreads;
    limits.workerThreads = std::max(1, d.options.threads);
    d.routes.clear();
    d.Routes();
    d.http = std::make_unique<HttpServer>(
        limits, [this](HttpRequest&& req, HttpResponder responder) { impl_->OnRequest(std::move(req), std::move(responder)); },
        [this](const HttpRequest& req, int status, const std::string& message) {
            return impl_->Refusal(req, status, message);
        });
    try {
        d.port = d.http->Start(d.options.port);
    } catch (const std::exception& e) {
        d.http.reset();
        throw ServicesError(std::string("services: ") + e.what());
    }
    d.running = true;
    d.Log("services: listening on " + BaseUrl());
    return BaseUrl();
}

void ServicesServer::Stop() {
    auto& d = *impl_;
    if (!d.running) return;
    d.ReleaseHolds();
    d.http->Stop();
    d.ReleaseHolds();
    d.http.reset();
    d.running = false;
}

bool ServicesServer::IsRunning() const { return impl_->running; }
int ServicesServer::Port() const { return impl_->running ? impl_->port : 0; }
std::string ServicesServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

void ServicesServer::SetFaults(FaultScript script) { impl_->SetFaults(std::move(script)); }
void ServicesServer::ClearFaults() { impl_->SetFaults(FaultScript{}); }

std::vector<JournalEntry> ServicesServer::Journal() const {
    std::lock_guard lock(impl_->journalMutex);
    return {impl_->journal.begin(), impl_->journal.end()};
}

void ServicesServer::ClearJournal() {
    std::lock_guard lock(impl_->journalMutex);
    impl_->journal.clear();
}

ServicesStore& ServicesServer::Store() {
    if (!impl_->store) throw ServicesError("services: not started");
    return *impl_->store;
}

}  // namespace server

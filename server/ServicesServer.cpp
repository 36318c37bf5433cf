#include "server/ServicesServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "server/AdNetwork.h"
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
        case 429: return "too_many_requests";
        case 503: return "unavailable";
        default: return status >= 500 ? "internal" : "bad_request";
    }
}

void SendJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    // Replace, not throw: a body cut for the journal may end inside a character.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJsonType);
}

void SendError(httplib::Response& res, int status, const std::string& kind, const std::string& message) {
    SendJson(res, status, {{"error", {{"kind", kind}, {"message", message}}}});
}

// What one worker thread knows about the request it is serving: the fault
// decided before routing and whether the journal has it already.
struct RequestState {
    bool journaled = false;
    int delayMs = 0;
    std::string fault;
};
thread_local RequestState t_request;

std::uint16_t PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

// The library gives handlers no socket, so the open descriptors are searched
// for the connection by its two ports (both ends on loopback make the pair
// unique in this process). `visit` is called for each match.
template <class Visit>
void ForEachServerConnection(int localPort, int peerPort, Visit visit) {
    std::vector<int> fds;
    try {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            const std::string name = entry.path().filename().string();
            if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 10) {
                fds.push_back(std::stoi(name));
            }
        }
    } catch (const std::filesystem::filesystem_error&) {
        // Descriptors come and go while we look; whatever was listed is checked.
    }
    for (int fd : fds) {
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        if (PortOf(local) != localPort) continue;
        if (peerPort >= 0 && PortOf(peer) != peerPort) continue;
        visit(fd);
    }
}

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
bool IntParam(const httplib::Request& req, httplib::Response& res, const char* name, std::int64_t fallback,
              std::int64_t min, std::int64_t max, std::int64_t& out) {
    if (!req.has_param(name)) {
        out = fallback;
        return true;
    }
    auto value = ParseInteger(req.get_param_value(name));
    if (!value || *value < min || *value > max) {
        SendError(res, 400, "bad_request",
                  std::string("\"") + name + "\" must be a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max));
        return false;
    }
    out = *value;
    return true;
}

bool BoolParam(const httplib::Request& req, httplib::Response& res, const char* name, bool& out) {
    if (!req.has_param(name)) return true;
    auto value = req.get_param_value(name);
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
std::optional<nlohmann::json> ObjectBody(const httplib::Request& req, httplib::Response& res, bool allowEmpty) {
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
    ServicesOptions options;
    std::unique_ptr<ServicesStore> store;
    AdNetwork ads;
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> listenEnded{false};
    int port = 0;

    mutable std::mutex faultsMutex;
    FaultScript faults;
    std::uint64_t faultsGeneration = 0;

    // Held and delayed requests wait here so that Stop and a new script free them.
    std::mutex waitMutex;
    std::condition_variable waitChanged;
    bool stopping = false;

    mutable std::mutex journalMutex;
    std::deque<JournalEntry> journal;

    void Log(const std::string& line) const {
        if (options.log) options.log(line);
    }

    void Record(const httplib::Request& req, int status) {
        JournalEntry entry;
        entry.method = req.method;
        entry.path = req.path;
        auto q = req.target.find('?');
        if (q != std::string::npos) entry.query = req.target.substr(q + 1);
        entry.status = status;
        entry.body = req.body.substr(0, kJournalBodyBytes);
        entry.fault = t_request.fault;
        entry.delayMs = t_request.delayMs;
        t_request.journaled = true;
        std::lock_guard lock(journalMutex);
        journal.push_back(std::move(entry));
        while (journal.size() > options.journalCapacity) journal.pop_front();
    }

    // Waits `ms`, or less when the server stops (or, with `untilChanged`, when
    // the fault script is replaced). True when the whole time passed.
    bool Wait(int ms, bool untilChanged) {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(faultsMutex);
            generation = faultsGeneration;
        }
        std::unique_lock lock(waitMutex);
        return !waitChanged.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            if (stopping) return true;
            if (!untilChanged) return false;
            std::lock_guard faultsLock(faultsMutex);
            return faultsGeneration != generation;
        });
    }

    // Closes the connection of `req` at once without an answer: the
    // descriptor is pointed at /dev/null, so the peer sees the connection end
    // and the library's own later reads, writes and close stay harmless.
    void Drop(const httplib::Request& req) {
        int localPort = req.local_port > 0 ? req.local_port : port;
        ForEachServerConnection(localPort, req.remote_port, [](int fd) {
            int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
            if (devnull < 0) {
                shutdown(fd, SHUT_RDWR);
                return;
            }
            dup2(devnull, fd);
            close(devnull);
        });
    }

    httplib::Server::HandlerResponse BeforeRouting(const httplib::Request& req, httplib::Response& res) {
        t_request = RequestState{};
        if (req.path.rfind("/admin/", 0) == 0) return httplib::Server::HandlerResponse::Unhandled;
        FaultDecision decision;
        {
            std::lock_guard lock(faultsMutex);
            decision = faults.Decide(req.method, req.path);
        }
        if (decision.delayMs > 0) {
            t_request.fault = "delay";
            t_request.delayMs = decision.delayMs;
            Wait(decision.delayMs, false);
        }
        switch (decision.action) {
            case FaultAction::None:
                return httplib::Server::HandlerResponse::Unhandled;
            case FaultAction::Error:
                t_request.fault = "error";
                SendError(res, decision.status, KindForStatus(decision.status), "injected fault");
                // The body may be unread; this connection cannot carry another request.
                res.set_header("Connection", "close");
                Record(req, decision.status);
                return httplib::Server::HandlerResponse::Handled;
            case FaultAction::Hang:
                t_request.fault = "hang";
                // Journaled first: a test reads the journal once its client gave up.
                Record(req, 0);
                Wait(decision.hangMs, true);
                Drop(req);
                return httplib::Server::HandlerResponse::Handled;
            case FaultAction::Drop:
                t_request.fault = decision.offline ? "offline" : "drop";
                Record(req, 0);
                Drop(req);
                return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    }

    // Wraps an endpoint: failures inside become a 500 answer, and the journal
    // gets the request with its final status.
    httplib::Server::Handler Endpoint(std::function<void(const httplib::Request&, httplib::Response&)> body) {
        return [this, body = std::move(body)](const httplib::Request& req, httplib::Response& res) {
            res.status = 200;
            try {
                body(req, res);
            } catch (const std::exception& e) {
                Log(std::string("services: ") + req.method + " " + req.path + " failed: " + e.what());
                SendError(res, 500, "internal", "the server failed to answer");
            }
            Record(req, res.status);
        };
    }

    // The signed-in player of the request, or nothing after sending 401.
    std::optional<std::string> Player(const httplib::Request& req, httplib::Response& res) {
        std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        if (header.rfind(prefix, 0) != 0 || header.size() == prefix.size()) {
            SendError(res, 401, "not_signed_in", "sign in first: no bearer token");
            return std::nullopt;
        }
        std::string token = header.substr(prefix.size());
        if (token.size() > 128) {
            SendError(res, 401, "not_signed_in", "the session token is not known");
            return std::nullopt;
        }
        auto player = store->PlayerForToken(token);
        if (!player) SendError(res, 401, "not_signed_in", "the session token is not known");
        return player;
    }

    // The leaderboard named in the path, checked; nothing after sending 400 or 404.
    std::optional<std::string> Board(const httplib::Request& req, httplib::Response& res) {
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

    std::optional<std::string> Version(const httplib::Request& req, httplib::Response& res, const std::string& board) {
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
        auto& s = *http;
        s.Get("/", Endpoint([](const auto&, auto& res) { res.set_content("Lantern services\n", "text/plain"); }));
        s.Get("/store", Endpoint([](const auto&, auto& res) { res.set_content(kStorePage, "text/html; charset=utf-8"); }));

        s.Post("/v1/auth/anonymous", Endpoint([this](const auto& req, auto& res) {
            std::string header = req.get_header_value("Authorization");
            std::string token = header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
            if (token.size() > 128) token.clear();
            auto result = store->SignInAnonymously(token);
            SendJson(res, 200,
                     {{"playerId", result.playerId}, {"sessionToken", result.sessionToken}, {"created", result.created}});
        }));

        s.Get("/v1/player/name", Endpoint([this](const auto& req, auto& res) {
            auto player = Player(req, res);
            if (!player) return;
            bool generate = false;
            if (!BoolParam(req, res, "generate", generate)) return;
            auto name = store->PlayerName(*player, generate);
            SendJson(res, 200, {{"name", name ? nlohmann::json(*name) : nlohmann::json(nullptr)}});
        }));

        s.Put("/v1/player/name", Endpoint([this](const auto& req, auto& res) {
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
        s.Post(board + "/scores", Endpoint([this](const auto& req, auto& res) {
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
        s.Get(board + "/scores", scores(false));
        s.Get(board + "/scores/player", playerScore(false));
        s.Get(board + R"(/versions/([^/]+)/scores)", scores(true));
        s.Get(board + R"(/versions/([^/]+)/scores/player)", playerScore(true));

        s.Get(board + "/scores/player-range", Endpoint([this](const auto& req, auto& res) {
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

        s.Post(board + "/scores/players", Endpoint([this](const auto& req, auto& res) {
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

        s.Get(board + "/versions", Endpoint([this](const auto& req, auto& res) {
            if (!Player(req, res)) return;
            auto id = Board(req, res);
            if (!id) return;
            nlohmann::json versions = nlohmann::json::array();
            for (const auto& v : store->Versions(*id)) versions.push_back({{"id", v}});
            SendJson(res, 200, {{"versions", versions}});
        }));

        s.Post("/v1/config/fetch", Endpoint([this](const auto& req, auto& res) {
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
        s.Post("/v1/ads/initialize", adRoute(&AdNetwork::Initialize));
        s.Post("/v1/ads/load", adRoute(&AdNetwork::Load));
        s.Post("/v1/ads/show", adRoute(&AdNetwork::Show));
        s.Post("/v1/ads/banner/load", adRoute(&AdNetwork::BannerLoad));
        s.Post("/v1/ads/banner/show", adRoute(&AdNetwork::BannerShow));
        s.Post("/v1/ads/banner/hide", adRoute(&AdNetwork::BannerHide));

        if (!options.admin) return;
        auto loopback = [](const httplib::Request& req, httplib::Response& res) {
            if (req.remote_addr == "127.0.0.1" || req.remote_addr == "::1") return true;
            SendError(res, 403, "forbidden", "the admin endpoints answer loopback callers only");
            return false;
        };
        s.Put("/admin/faults", Endpoint([this, loopback](const auto& req, auto& res) {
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
        s.Delete("/admin/faults", Endpoint([this, loopback](const auto& req, auto& res) {
            if (!loopback(req, res)) return;
            SetFaults(FaultScript{});
            SendJson(res, 200, {{"ok", true}});
        }));
        s.Get("/admin/journal", Endpoint([this, loopback](const auto& req, auto& res) {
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
            ++faultsGeneration;
        }
        std::lock_guard lock(waitMutex);
        waitChanged.notify_all();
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

    d.http = std::make_unique<httplib::Server>();
    auto& s = *d.http;
    int threads = std::max(2, d.options.threads);
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.set_payload_max_length(kMaxBodyBytes);
    s.set_read_timeout(std::chrono::milliseconds(std::max(1, d.options.readTimeoutMs)));
    s.set_write_timeout(std::chrono::milliseconds(std::max(1, d.options.writeTimeoutMs)));
    s.set_keep_alive_timeout(5);
    s.set_keep_alive_max_count(100000);
    s.set_tcp_nodelay(true);
    s.set_address_family(AF_INET);
    // Address reuse only: with port sharing a second server would bind a taken
    // port and split the connections with the first.
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.set_pre_routing_handler([this](const auto& req, auto& res) { return impl_->BeforeRouting(req, res); });
    // Answers the library makes itself (no such route, body too large,
    // malformed request) get the same error body as the endpoints' own.
    s.set_error_handler(httplib::Server::HandlerWithResponse([this](const httplib::Request& req, httplib::Response& res) {
        // Journaled before the answer leaves, as the endpoints do, so a client
        // that has its answer finds the request in the journal.
        if (!t_request.journaled) impl_->Record(req, res.status);
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string message = res.status == 404   ? "no such endpoint"
                              : res.status == 413 ? "the body is larger than 64 KiB"
                                                  : "the request could not be read";
        SendError(res, res.status, KindForStatus(res.status), message);
        return httplib::Server::HandlerResponse::Handled;
    }));
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!t_request.journaled) impl_->Record(req, res.status);
    });
    {
        std::lock_guard lock(d.waitMutex);
        d.stopping = false;
    }
    d.Routes();

    d.port = d.options.port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", d.options.port)
                                                                          ? d.options.port
                                                                          : -1);
    if (d.port <= 0) {
        d.http.reset();
        throw ServicesError("services: cannot listen on 127.0.0.1:" + std::to_string(d.options.port));
    }
    d.running = true;
    d.listenEnded = false;
    d.thread = std::thread([this] {
        impl_->http->listen_after_bind();
        impl_->listenEnded = true;
    });
    // The library's stop does nothing before its accept loop has begun, so a
    // Stop right after Start would wait on accept forever: wait for the loop.
    while (!d.http->is_running() && !d.listenEnded) std::this_thread::yield();
    d.Log("services: listening on " + BaseUrl());
    return BaseUrl();
}

void ServicesServer::Stop() {
    auto& d = *impl_;
    if (!d.running) return;
    {
        std::lock_guard lock(d.waitMutex);
        d.stopping = true;
        d.waitChanged.notify_all();
    }
    d.http->stop();
    // Kept-alive connections would hold their worker until their idle time-out.
    ForEachServerConnection(d.port, -1, [](int fd) { shutdown(fd, SHUT_RDWR); });
    if (d.thread.joinable()) d.thread.join();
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

/*
 * Serves the game's requests over HTTP and lets tests script failures and read back what was
 * asked. Start opens and seeds the store, registers the routes and only then starts the HTTP
 * layer. OnRequest asks the fault script for a decision, waits out any delay and hands over to
 * AfterDelay, which answers with the fault or a 404, or runs the endpoint on a worker. Each
 * outcome is journaled before its answer or drop goes out. The script, the held requests and the
 * journal have a mutex each, because connection threads, workers and callers share them.
 */
#include "server/ServicesServer.h"

#include <signal.h>

#include <atomic>
#include <deque>
#include <mutex>

#include "server/AdNetwork.h"
#include "server/Endpoint.h"
#include "server/HttpServer.h"
#include "server/Router.h"

namespace server {

namespace {

using endpoint::SendError;
using endpoint::SendJson;

// Bounds the journal's memory: at the default 10000 entries the kept bodies add up to at most
// 2,000,000 bytes.
constexpr std::size_t kJournalBodyBytes = 200;

// What the fault script decided for one request, as the journal shows it.
struct RequestState {
    int delayMs = 0;
    std::string fault;
};

constexpr const char* kStorePage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Lantern</title></head>\n"
    "<body><h1>Lantern</h1><p>A lantern-lit adventure. Version 1.0.0.</p></body></html>\n";

}  // namespace

// No method here holds two of the mutexes at once, so there is no lock order to keep; a change
// that nests them has to set one.
struct ServicesServer::Impl {
    ServicesOptions options;
    std::unique_ptr<ServicesStore> store;
    AdNetwork ads;
    std::unique_ptr<HttpServer> http;
    Router router;
    std::atomic<bool> running{false};
    // Written before running turns true and read only after it is seen true, so a plain int does
    // without a lock.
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
        // Trimmed after the push, so with a capacity of 0 the entry goes again at once and the
        // journal stays empty.
        journal.push_back(std::move(entry));
        while (journal.size() > options.journalCapacity) journal.pop_front();
    }

    // Every request starts here, on a connection thread: the fault script
    // is applied first (its waits hold no thread), then the endpoint runs on
    // a worker.
    void OnRequest(HttpRequest&& request, HttpResponder responder) {
        // Shared, because the request must outlive this call: the delay callback and the worker's
        // task each keep a reference, and the body is not copied for them.
        auto req = std::make_shared<HttpRequest>(std::move(request));
        RequestState state;
        FaultDecision decision;
        // rfind from position 0 tests for the prefix. Admin calls skip the script, so one that
        // fails every endpoint can still be replaced over HTTP.
        if (req->path.rfind("/admin/", 0) != 0) {
            std::lock_guard lock(faultsMutex);
            decision = faults.Decide(req->method, req->path);
        }
        if (decision.delayMs > 0) {
            // For a decision of 250 ms plus an error this notes "delay" and 250; AfterDelay then
            // overwrites the fault with "error" and keeps the 250.
            state.fault = "delay";
            state.delayMs = decision.delayMs;
            http->RunAfter(decision.delayMs, [this, req, responder, state, decision](bool) {
                AfterDelay(req, responder, state, decision);
            });
            return;
        }
        AfterDelay(req, responder, state, decision);
    }

    // The fault comes before the route lookup, so a scripted error, hang or drop also hits paths
    // that have no endpoint. The state is taken by value because each fault writes its own name
    // into it.
    void AfterDelay(const std::shared_ptr<HttpRequest>& req, const HttpResponder& responder, RequestState state,
                    const FaultDecision& decision) {
        switch (decision.action) {
            case FaultAction::None:
                break;
            case FaultAction::Error: {
                state.fault = "error";
                HttpResponse res;
                SendError(res, decision.status, contract::KindForStatus(decision.status), "injected fault");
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
                // The timer drops the connection after hangMs; the function kept in holds lets
                // ReleaseHolds do it sooner. The lock is taken only once RunAfter has returned.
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
        const Router::Body* route = router.Find(*req);
        if (route == nullptr) {
            HttpResponse res;
            SendError(res, 404, contract::ErrorKind::NotFound, "no such endpoint");
            Record(*req, 404, state);
            responder.Send(std::move(res));
            return;
        }
        // The route pointer is read later, on the worker. It stays good because Routes fills the
        // router only from Start, before the HTTP server exists.
        http->RunBlocking([this, req, responder, state, route] {
            HttpResponse res;
            try {
                (*route)(*req, res);
            } catch (const DatabaseUnavailableError& e) {
                // The database is out of reach for now; the next request connects again.
                Log(std::string("services: ") + req->method + " " + req->path + ": " + e.what());
                // Discards whatever the endpoint had filled in before it threw, so the error is
                // not mixed with a half-made answer.
                res = HttpResponse{};
                SendError(res, 503, contract::ErrorKind::Unavailable, "the services' store is out of reach; try again");
                res.headers.emplace_back("Retry-After", std::to_string(contract::kRetryAfterSeconds));
            } catch (const std::exception& e) {
                res = HttpResponse{};
                Log(std::string("services: ") + req->method + " " + req->path + " failed: " + e.what());
                SendError(res, 500, contract::ErrorKind::Internal, "the server failed to answer");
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
        SendError(res, status, contract::KindForStatus(status), message);
        // The fault script was not asked about this request, so the entry has an empty fault and
        // no delay.
        Record(req, status, RequestState{});
        return res;
    }

    // Swaps the list out and calls the releases without the lock, so a connection thread adding a
    // hold does not wait for them.
    void ReleaseHolds() {
        std::vector<std::function<void()>> released;
        {
            std::lock_guard lock(holdsMutex);
            released.swap(holds);
        }
        for (auto& release : released) release();
    }

    // Must run after the store is created, since the endpoints are handed a reference to it.
    // Clearing first keeps a second Start from leaving routes bound to the store of the run
    // before.
    void Routes() {
        router.Clear();
        router.Get("/", [](const HttpRequest&, HttpResponse& res) {
            res.body = "Lantern services\n";
            res.contentType = "text/plain";
        });
        router.Get("/store", [](const HttpRequest&, HttpResponse& res) {
            res.body = kStorePage;
            res.contentType = "text/html; charset=utf-8";
        });
        AccountRoutes(router, *store);
        BoardRoutes(router, *store);
        SettingsRoutes(router, *store);
        AdRoutes(router, ads, *store);
        if (!options.admin) return;
        AdminRoutes(router, AdminHooks{[this](FaultScript script) { SetFaults(std::move(script)); },
                                       [this] { return JournalJson(); }});
    }

    nlohmann::json JournalJson() const {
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
        return list;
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
    // The script in force lives in faults from here on. Start reads that one, so a SetFaults made
    // before Start stays in effect.
    impl_->faults = impl_->options.faults;
}

ServicesServer::~ServicesServer() {
    Stop();
}

std::string ServicesServer::Start() {
    auto& d = *impl_;
    if (d.running) return BaseUrl();
    // A peer that goes away mid-answer must not end the whole process.
    struct sigaction current {};
    // Only the default action is replaced: a handler the host program installed stays.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);

    // Closes the previous run's store before the next one opens the same file, and leaves none
    // behind if the constructor throws.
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
    // Endpoints run on workers, so an option of 0 or less is raised to 1.
    limits.workerThreads = std::max(1, d.options.threads);
    d.Routes();
    // Assigned before its Start is called, because OnRequest uses http and can run as soon as
    // connections are accepted.
    d.http = std::make_unique<HttpServer>(
        limits,
        [this](HttpRequest&& req, HttpResponder responder) { impl_->OnRequest(std::move(req), std::move(responder)); },
        [this](const HttpRequest& req, int status, const std::string& message) {
            return impl_->Refusal(req, status, message);
        });
    try {
        d.port = d.http->Start(d.options.port);
    } catch (const std::exception& e) {
        d.http.reset();
        throw ServicesError(std::string("services: ") + e.what());
    }
    // Set before the log line and the return: until then Port gives 0 and BaseUrl would end in
    // ":0".
    d.running = true;
    d.Log("services: listening on " + BaseUrl());
    return BaseUrl();
}

void ServicesServer::Stop() {
    auto& d = *impl_;
    if (!d.running) return;
    // The first pass frees the requests already held, the second any that were held while the
    // server was stopping. Both come before http is destroyed, since it made the release
    // functions.
    d.ReleaseHolds();
    d.http->Stop();
    d.ReleaseHolds();
    d.http.reset();
    d.running = false;
}

bool ServicesServer::IsRunning() const {
    return impl_->running;
}
int ServicesServer::Port() const {
    return impl_->running ? impl_->port : 0;
}
std::string ServicesServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

void ServicesServer::SetFaults(FaultScript script) {
    impl_->SetFaults(std::move(script));
}
void ServicesServer::ClearFaults() {
    impl_->SetFaults(FaultScript{});
}

std::vector<JournalEntry> ServicesServer::Journal() const {
    std::lock_guard lock(impl_->journalMutex);
    // Copied under the lock, so the caller's list stays as it is while requests go on arriving.
    return {impl_->journal.begin(), impl_->journal.end()};
}

void ServicesServer::ClearJournal() {
    std::lock_guard lock(impl_->journalMutex);
    impl_->journal.clear();
}

ServicesStore& ServicesServer::Store() {
    // Stop leaves the store in place, so this still works afterwards; a reference ends when
    // another Start replaces the store.
    if (!impl_->store) throw ServicesError("services: not started");
    return *impl_->store;
}

}  // namespace server

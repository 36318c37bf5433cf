/*
 * Send checks a request, files a record for it under a rising id and hands accepted requests to
 * the HttpClient worker. Each frame, Deliver pulls finished answers into the records and runs the
 * callbacks of those that may complete, by two rules: strict send order under the fake clock,
 * whatever has arrived otherwise. The records live in a NetworkQueue that handles reach through
 * weak pointers, and a record exists from Send until completion or cancellation. Records are
 * touched outside the worker, so the queue has no lock of its own.
 */
#include "engine/net/NetworkSystem.h"

#include "engine/core/World.h"
#include "engine/net/UrlPolicy.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>

namespace engine {

namespace {

// Slack for a sum of frame times that rounds to just under the due time, which would otherwise
// cost one more frame.
constexpr double kTimeEpsilon = 1e-9;

// The characters HTTP allows in a header name; a colon or space would end the name early.
bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&':
        case '\'':
        case '*':
        case '+':
        case '-':
        case '.':
        case '^':
        case '_':
        case '`':
        case '|':
        case '~':
            return true;
        default:
            return false;
    }
}

// Zero is refused as well as negatives, infinities and NaN.
bool IsSeconds(double s, double longest) {
    return std::isfinite(s) && s > 0.0 && s <= longest;
}

// Why the request itself (apart from its URL) cannot be sent; empty when it can.
std::string CheckRequest(const HttpRequest& r) {
    static const char* const kMethods[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE"};
    bool knownMethod = false;
    // The comparison is case-sensitive, so "get" is refused.
    for (const char* m : kMethods) knownMethod = knownMethod || r.method == m;
    if (!knownMethod) return "method \"" + r.method.substr(0, 16) + "\" is not allowed";
    for (const auto& h : r.headers) {
        if (h.name.empty() || h.name.size() > 256) return "bad header name";
        for (char c : h.name)
            if (!IsTokenChar(c)) return "bad header name";
        if (h.value.size() > 8192) return "header \"" + h.name + "\" is too long";
        // A line break inside a value would end the header and let the rest pass for another one.
        for (char c : h.value)
            if (c == '\r' || c == '\n' || c == '\0') return "header \"" + h.name + "\" holds a line break";
    }
    if (!IsSeconds(r.connectTimeoutSeconds, HttpRequest::kLongestTimeoutSeconds) ||
        !IsSeconds(r.timeoutSeconds, HttpRequest::kLongestTimeoutSeconds))
        return "time-outs must be positive and at most 600 seconds";
    if (r.maxBodyBytes > HttpRequest::kLargestMaxBodyBytes) return "body cap over 64 MiB";
    if (r.simulatedLatencySeconds && !(std::isfinite(*r.simulatedLatencySeconds) && *r.simulatedLatencySeconds >= 0.0))
        return "simulated latency must be a non-negative number";
    return {};
}

HttpResponse Failed(HttpError error, std::string message) {
    HttpResponse r;
    r.result = HttpResult::ConnectionError;
    r.error = error;
    r.errorMessage = std::move(message);
    return r;
}

}  // namespace

// What the system and its handles share: the handles reach it weakly, so a
// handle kept past its world does nothing.
struct NetworkQueue {
    // `done` means that `response` is filled in, not that the callback has run; a done record can
    // still wait for its frame.
    struct Record {
        HttpCallback onDone;
        std::uint64_t sendFrame = 0;
        double dueSeconds = 0;  // unscaled world time (fake clock)
        std::chrono::steady_clock::time_point waitDeadline;
        bool done = false;
        HttpResponse response;
    };

    std::map<std::uint64_t, Record> records;  // by id, which is the send order
    // Starts at 1, so the 0 of a default handle matches no record and Deliver can use 0 as "before
    // the first".
    std::uint64_t nextId = 1;
    // Null until a request passes the checks. Declared after `records`, so it is destroyed first
    // and the worker is joined before the pending callbacks are released.
    std::unique_ptr<HttpClient> client;
    std::vector<std::pair<std::uint64_t, HttpResponse>> scratch;

    // Only stores answers; callbacks are left to Deliver, so nothing can change `records` during
    // this loop.
    void Collect() {
        if (!client) return;
        client->TakeFinished(scratch);
        for (auto& [id, response] : scratch) {
            auto it = records.find(id);
            // An answer can still arrive for a request cancelled meanwhile; it finds no record and
            // is dropped.
            if (it == records.end() || it->second.done) continue;
            it->second.done = true;
            it->second.response = std::move(response);
        }
        scratch.clear();
    }

    void Cancel(std::uint64_t id) {
        auto it = records.find(id);
        if (it == records.end()) return;
        // Released after the record is gone, in case its destructor sends or cancels.
        HttpCallback released = std::move(it->second.onDone);
        // Read before the erase, which invalidates the iterator. A finished request has no
        // transfer left to abort.
        bool inFlight = !it->second.done;
        records.erase(it);
        if (inFlight && client) client->Cancel(id);
    }
};

void HttpRequestHandle::Cancel() const {
    if (auto q = queue_.lock()) q->Cancel(id_);
}

// Still true when the answer is in but undelivered, and already false inside the request's own
// callback.
bool HttpRequestHandle::Pending() const {
    auto q = queue_.lock();
    return q && q->records.count(id_) > 0;
}

NetworkSystem::NetworkSystem(World& world) : world_(world), queue_(std::make_shared<NetworkQueue>()) {}

NetworkSystem::~NetworkSystem() = default;

NetworkSystem& NetworkSystem::Of(World& world) {
    if (auto* s = world.GetSystem<NetworkSystem>()) return *s;
    return *world.AddSystem(std::make_unique<NetworkSystem>(world));
}

NetworkSystem& NetworkSystem::Require() {
    return Of(World::Require());
}

std::size_t NetworkSystem::PendingCount() const {
    return queue_->records.size();
}

// Even a refused request gets a record, so its callback comes from Deliver in a later frame and
// not from inside this call.
HttpRequestHandle NetworkSystem::Send(HttpRequest request, HttpCallback onDone) {
    NetworkQueue& q = *queue_;
    const std::uint64_t id = q.nextId++;
    const TimeState& time = world_.TimeData();
    NetworkQueue::Record record;
    record.onDone = std::move(onDone);
    record.sendFrame = time.frameCount;

    double latency = request.simulatedLatencySeconds.value_or(settings_.simulatedLatencySeconds);
    // A negative or NaN latency counts as zero. Sent at 2.0 with a latency of 0.05, the request is
    // due at 2.05.
    record.dueSeconds = time.unscaledTime + (latency > 0.0 ? latency : 0.0);
    // This runs before CheckRequest, so the time-out may still be NaN or huge; unbounded, it could
    // overflow the clock's duration. A 10 second time-out with a 1 second margin gives a deadline
    // 11 real seconds from now.
    double waitSeconds = std::isfinite(request.timeoutSeconds) ? request.timeoutSeconds : 0.0;
    record.waitDeadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                              std::clamp(waitSeconds, 0.0, HttpRequest::kLongestTimeoutSeconds) +
                              std::max(0.0, settings_.waitMarginSeconds)));

    std::string problem = CheckRequest(request);
    UrlCheck where;
    if (problem.empty()) {
        where = UrlPolicy::Check(request.url);
        if (!where.allowed) problem = where.reason;
    }
    if (!problem.empty()) {
        record.done = true;
        record.response = Failed(HttpError::Refused, "refused: " + problem);
    } else {
        try {
            if (!q.client) q.client = std::make_unique<HttpClient>();
            // The policy's rewritten address is passed on, so what was checked is what is fetched.
            // `request` is moved from here and must not be read afterwards.
            q.client->Start(id, std::move(request), std::move(where.url), where.loopback);
        } catch (const std::exception& e) {
            record.done = true;
            record.response = Failed(HttpError::Transport, std::string("cannot start the request: ") + e.what());
        }
    }
    // An answer that finishes before this insertion is not lost: it stays in the client until
    // Deliver collects it.
    q.records.emplace(id, std::move(record));
    return HttpRequestHandle(queue_, id);
}

void NetworkSystem::FrameStart(float) {
    if (queue_->records.empty()) return;
    Deliver();
}

void NetworkSystem::Deliver() {
    NetworkQueue& q = *queue_;
    const TimeState& time = world_.TimeData();
    q.Collect();

    // The record is erased before the callback runs, so the callback may send or cancel freely.
    // Iterators held across this call may be invalid afterwards.
    auto complete = [&](std::map<std::uint64_t, NetworkQueue::Record>::iterator it) {
        HttpCallback onDone = std::move(it->second.onDone);
        HttpResponse response = std::move(it->second.response);
        q.records.erase(it);
        if (onDone) World::Guard(nullptr, [&] { onDone(response); });
    };

    if (world_.Fake()) {
        // Only the oldest record is considered, so one that is not due holds back those behind it:
        // with latencies of 0.2 and then 0.05, the second waits for the first.
        while (!q.records.empty()) {
            auto it = q.records.begin();
            const std::uint64_t id = it->first;
            // The frame test also ends the loop when callbacks send new requests, since those
            // carry the current frame number.
            if (time.frameCount <= it->second.sendFrame || time.unscaledTime + kTimeEpsilon < it->second.dueSeconds)
                break;
            if (!it->second.done) {
                // Blocks the frame. The deadline was fixed at sending, so time already spent
                // counts against it.
                if (q.client) q.client->WaitFinished(id, it->second.waitDeadline);
                q.Collect();
                it = q.records.find(id);
                if (it == q.records.end()) continue;
                if (!it->second.done) {
                    // The transport missed its own time-out; give up on it here.
                    if (q.client) q.client->Cancel(id);
                    it->second.done = true;
                    it->second.response = Failed(HttpError::Timeout, "no answer within the time-out");
                }
            }
            complete(it);
        }
        return;
    }

    // The walk resumes by id and not by iterator, because a callback may erase other records. With
    // 1 and 3 done and 2 still in flight, 1 and 3 complete and 2 stays for a later frame.
    std::uint64_t after = 0;
    while (true) {
        auto it = q.records.upper_bound(after);
        while (it != q.records.end() && !(it->second.done && time.frameCount > it->second.sendFrame)) ++it;
        if (it == q.records.end()) break;
        after = it->first;
        complete(it);
    }
}

}  // namespace engine

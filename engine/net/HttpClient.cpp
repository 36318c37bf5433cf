/*
 * Runs HTTP requests on one worker thread that drives its transfers through a single curl multi
 * handle. Start queues a job and wakes the worker; Run picks it up, Begin turns it into a curl
 * transfer, curl's callbacks collect headers and body, and Finish puts the response in finished_,
 * where it stays until TakeFinished collects it. mutex_ guards what the threads share: jobs_,
 * cancels_, finished_ and stop_. transfers_ has no lock, since it belongs to the worker until the
 * destructor has joined that thread.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/CurlGlobal.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// Headers beyond these are dropped; curl bounds each line on its own.
constexpr std::size_t kMaxResponseHeaders = 64;
constexpr std::size_t kMaxResponseHeaderBytes = 16 * 1024;
// How long the worker sleeps in curl when nothing wakes it; curl shortens it
// whenever one of its own time-outs is nearer.
constexpr int kPollMilliseconds = 1000;

// Rounds up, so a time-out is not cut short: 0.0015 s is 1.5 ms and becomes 2. Zero and negative
// values become 1.
long Milliseconds(double seconds) {
    // At least 1 ms: curl reads 0 as "no time-out".
    return std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
}

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
// casts are needed because std::tolower is undefined for the negative values a plain char can
// hold.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The result points into the text behind `s` and lives no longer than it. Line ends are cut only
// at the back, where curl's header lines carry them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// The first match wins when a name repeats; null when there is none. The pointer leads into
// `headers`, so it ends with the response.
const std::string* HttpResponse::Header(std::string_view name) const {
    for (const auto& h : headers)
        if (EqualsIgnoreCase(h.name, name)) return &h.value;
    return nullptr;
}

// A request waiting for the worker. Begin connects to `url`, as handed to Start.
struct HttpClient::Job {
    std::uint64_t id = 0;
    HttpRequest request;
    std::string url;
    bool loopback = false;
};

// One running transfer. curl holds raw pointers to this object and its buffers, so it must stay at
// one address until its easy handle is cleaned up; transfers_ therefore owns it through a pointer.
struct HttpClient::Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;  // curl reads it in place while the transfer runs
    std::string received;
    std::vector<HttpHeader> headers;
    std::size_t headerBytes = 0;
    std::size_t cap = 0;
    bool discard = false;
    // Set by OnBody so that Finish can tell a body over the cap from other write errors.
    bool overflow = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The handle goes before the header list it refers to. It must already be off the multi handle
    // by then.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        // Counted as taken, so the transfer runs to its normal end with an empty body and the cap
        // plays no part.
        if (t->discard) return n;
        // `received` never grows past `cap`, so the subtraction cannot wrap. With a cap of 100 and
        // 90 bytes held, 10 more are kept and 11 are refused; a cap of 0 refuses the first byte.
        if (n > t->cap - t->received.size()) {
            // Refusing the bytes aborts the transfer at once.
            t->overflow = true;
            return 0;
        }
        t->received.append(data, n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        std::string_view line(data, n);
        if (line.substr(0, 5) == "HTTP/") {
            // A new status line (after "100 Continue", say) starts a new set.
            t->headers.clear();
            t->headerBytes = 0;
            return n;
        }
        auto colon = line.find(':');
        // Dropped lines, and the blank line that ends the headers, still return `n`: any other
        // count would make curl abort. The size counts whole lines, so at 16000 bytes a 400-byte
        // line is dropped, yet a later one of 300 still fits.
        if (colon == std::string_view::npos || t->headers.size() >= kMaxResponseHeaders ||
            t->headerBytes + n > kMaxResponseHeaderBytes)
            return n;
        std::string name(Trim(line.substr(0, colon)));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        t->headers.push_back({std::move(name), std::string(Trim(line.substr(colon + 1)))});
        t->headerBytes += n;
        return n;
    }
};

HttpClient::HttpClient() {
    EnsureCurlGlobalInit();
    multi_ = curl_multi_init();
}

// The order matters: the worker must be joined before transfers_ is touched here, and each easy
// handle leaves the multi handle before it is cleaned up. Unfinished transfers are dropped without
// a response.
HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    Wake();
    if (worker_.joinable()) worker_.join();
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// curl allows this call from another thread. If the worker is not in curl_multi_poll yet, its next
// poll returns at once, so work queued just before it sleeps is not left waiting.
void HttpClient::Wake() {
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::Start(std::uint64_t id, HttpRequest request, std::string url, bool loopback) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{id, std::move(request), std::move(url), loopback});
    }
    // The worker starts with the first request: a game that never goes online
    // runs no thread for it.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    Wake();
}

// Looks for the request where it may be: still queued, already finished, or else with the worker.
void HttpClient::Cancel(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto queued = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id == id; });
    if (queued != jobs_.end()) {
        jobs_.erase(queued);
        return;
    }
    auto done = std::find_if(finished_.begin(), finished_.end(), [&](const auto& f) { return f.first == id; });
    if (done != finished_.end()) {
        finished_.erase(done);
        return;
    }
    // Only the worker may touch transfers_, so it gets the id to act on in its next round. Run
    // ignores an id it does not find.
    cancels_.push_back(id);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Appends to `out` without waiting for running transfers.
void HttpClient::TakeFinished(std::vector<std::pair<std::uint64_t, HttpResponse>>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& f : finished_) out.push_back(std::move(f));
    finished_.clear();
}

// True leaves the response in finished_ for TakeFinished. An id that never finishes waits until
// the deadline and gives false.
bool HttpClient::WaitFinished(std::uint64_t id, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finishedCv_.wait_until(lock, deadline, [&] {
        return std::any_of(finished_.begin(), finished_.end(), [&](const auto& f) { return f.first == id; });
    });
}

void HttpClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    while (true) {
        std::deque<Job> jobs;
        std::vector<std::uint64_t> cancels;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            jobs.swap(jobs_);
            cancels.swap(cancels_);
        }
        for (std::uint64_t id : cancels) {
            auto it = transfers_.find(id);
            if (it == transfers_.end()) continue;
            curl_multi_remove_handle(multi, it->second->easy);
            transfers_.erase(it);
        }
        // Runs without the lock: Begin takes mutex_ itself when it fails, which would deadlock
        // here.
        for (Job& job : jobs) Begin(job);

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // Copied now because `msg` does not survive curl_multi_remove_handle.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, msg->easy_handle);
            if (!t) continue;
            // Copied because the erase below destroys `t`. Finish comes first, as it still reads
            // the easy handle.
            const std::uint64_t id = t->id;
            Finish(*t, code);
            transfers_.erase(id);
        }
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

void HttpClient::Begin(Job& job) {
    auto t = std::make_unique<Transfer>();
    t->id = job.id;
    t->cap = job.request.maxBodyBytes;
    t->discard = job.request.discardBody;
    // The job is gone after this round, and curl does not copy the body it is given.
    t->requestBody = std::move(job.request.body);
    t->easy = curl_easy_init();
    if (!t->easy) {
        HttpResponse r;
        r.result = HttpResult::ConnectionError;
        r.error = HttpError::Transport;
        r.errorMessage = "out of memory";
        // The failure takes the same way out as a response, so a caller in WaitFinished is woken.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.emplace_back(job.id, std::move(r));
        finishedCv_.notify_all();
        return;
    }
    CURL* e = t->easy;
    const HttpRequest& req = job.request;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is handed back as it is: following it would go to an address
    // the URL policy never saw.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(req.connectTimeoutSeconds));
    // Covers the whole transfer, connecting included, so it also ends a connect attempt with a
    // longer limit of its own.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(req.timeoutSeconds));
    // No signals: time-outs must not use alarm(), which is process-wide.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Dropping a transfer whose name lookup still runs (a cancel, the world
    // going) must not wait for the lookup to end.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Lantern");
    // Keeps loopback requests off a proxy set in the environment.
    if (job.loopback) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    // A declared length over the cap fails before the first body byte.
    if (t->cap > 0 && !t->discard) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());

    const std::string& m = req.method;
    if (m == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
        // POSTFIELDS makes curl send a POST, and CUSTOMREQUEST replaces only the verb. So a PUT
        // with an empty body still sends a length of 0, while a DELETE without one sends no body
        // at all.
        if (m != "DELETE" || !t->requestBody.empty()) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.data());
        }
    }
    for (const auto& h : req.headers)
        t->headerList = curl_slist_append(t->headerList, (h.name + ": " + h.value).c_str());
    // No "Expect: 100-continue" pause before larger bodies.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    // curl keeps the pointer, not a copy, so the list is freed only with the Transfer.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    transfers_[job.id] = std::move(t);
}

void HttpClient::Finish(Transfer& t, int codeValue) {
    auto code = static_cast<CURLcode>(codeValue);
    HttpResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    switch (code) {
        case CURLE_OK:
            // An error status still delivers body and headers: 404 is a ProtocolError with its
            // page, while an unfollowed 302 is a Success.
            r.result = r.status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
            r.body = std::move(t.received);
            r.headers = std::move(t.headers);
            break;
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // A declared length over the cap ends in CURLE_FILESIZE_EXCEEDED; an undeclared one is
            // caught by OnBody and arrives as a write error with `overflow` set.
            if (code == CURLE_FILESIZE_EXCEEDED || t.overflow) {
                r.result = HttpResult::DataProcessingError;
                r.error = HttpError::BodyTooLarge;
                r.errorMessage = "body larger than " + std::to_string(t.cap) + " bytes";
            } else {
                r.result = HttpResult::ConnectionError;
                r.error = HttpError::Transport;
            }
            break;
        case CURLE_OPERATION_TIMEDOUT:
            r.result = HttpResult::ConnectionError;
            r.error = HttpError::Timeout;
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            r.result = HttpResult::ConnectionError;
            r.error = HttpError::ConnectFailed;
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            r.result = HttpResult::ConnectionError;
            r.error = HttpError::Tls;
            break;
        default:
            r.result = HttpResult::ConnectionError;
            r.error = HttpError::Transport;
            break;
    }
    // curl may leave its error buffer empty, so the general text for the code stands in.
    if (code != CURLE_OK && r.errorMessage.empty())
        r.errorMessage = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.emplace_back(t.id, std::move(r));
    finishedCv_.notify_all();
}

}  // namespace engine

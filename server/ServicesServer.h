#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/FaultScript.h"
#include "server/ServicesStore.h"

namespace server {

struct ServicesOptions {
    int port = 0;                        // 0: a free port chosen by the system
    std::filesystem::path databaseFile;  // empty: records kept in memory only
    nlohmann::json seed;                 // null: no seed
    FaultScript faults;                  // the script in force from the start
    bool admin = false;                  // serve /admin/* (loopback callers only)
    int readTimeoutMs = 10000;   // the whole of one request, first byte to last: past it 408
    int writeTimeoutMs = 5000;   // an answer the client does not take
    int idleTimeoutMs = 5000;    // a kept connection with no request
    int maxConnections = 4096;   // open at once; past it 503
    std::size_t maxHeaders = 100;             // past it 431
    std::size_t maxHeaderBytes = 16 * 1024;   // request line and headers; past it 431
    int ioThreads = 2;           // carry every connection
    int threads = 8;             // run the endpoints (the store's calls block)
    std::size_t journalCapacity = 10000;  // oldest entries go first
    std::function<void(const std::string&)> log;  // start-up and failure lines; none: silent
};

// One request as the server saw it.
struct JournalEntry {
    std::string method;
    std::string path;    // without the query
    std::string query;   // "a=1&b=2" as sent; "" when none
    int status = 0;      // 0: no answer (dropped or held)
    std::string body;    // the request body, cut to its first 200 bytes
    std::string fault;   // "", "delay", "error", "drop", "hang" or "offline"
    int delayMs = 0;     // delay applied before the answer
};

// The services server the game talks to: sign-in, player names,
// leaderboards and remote settings as JSON over HTTP, on 127.0.0.1 only, on
// threads of its own (a few carry every connection, a few more run the
// endpoints). The game starts it embedded in-process; lantern-services
// runs it alone. The fault script turns any endpoint slow, failing, dropped or
// hanging, and the journal shows tests what was asked.
class ServicesServer {
public:
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    static constexpr int kMaxRangeLimit = 100;
    static constexpr int kMaxPageLimit = 100;
    static constexpr int kMaxPlayerIds = 100;
    static constexpr const char* kDatabaseFileName = "services.sqlite3";

    explicit ServicesServer(ServicesOptions options = {});
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Opens the database, applies the seed, binds and starts serving; gives the
    // base URL ("http://127.0.0.1:<port>"). A ServicesError when any step fails,
    // and nothing is left running then.
    std::string Start();
    // Releases held requests, closes open connections and joins the thread.
    // Safe to call twice, and from the destructor.
    void Stop();
    bool IsRunning() const;
    int Port() const;
    std::string BaseUrl() const;

    void SetFaults(FaultScript script);
    void ClearFaults();

    std::vector<JournalEntry> Journal() const;
    void ClearJournal();

    // The records, for tests and benchmarks that set up state directly.
    // Valid from Start until the server is destroyed.
    ServicesStore& Store();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server

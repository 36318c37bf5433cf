// The services server under load on loopback: many kept-alive clients at
// once, slow clients beside them, score uploads and player-range queries on
// boards of 100,000 and 1,000,000 rows on each store, and two server
// programs against one on the same PostgreSQL. Each case runs for a few
// seconds (kSeconds) and reports requests per second, the 50th and 99th
// percentile of latency and how many clients got answers; the whole program
// takes about two minutes. The PostgreSQL cases need a server named by
// LANTERN_TEST_POSTGRES (server/with-postgres starts a throwaway one) and
// are skipped without it.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/ServicesServer.h"
#include "support/ServicesProcess.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 5.0;  // per case: long enough for a steady p99, short enough for `make bench`
constexpr int kLoadThreads = 4;   // the load client's own threads

struct Call {
    http::verb method = http::verb::get;
    std::string target;
    std::string body;
};

// What one client sends: its n-th request of the measured window.
using Workload = std::function<Call(int client, std::uint64_t n)>;

struct LoadResult {
    std::vector<double> latencyMs;
    int clients = 0;
    int served = 0;  // clients with at least one answer in the window
    std::uint64_t failures = 0;
    double seconds = 0;
};

struct ClientState {
    std::unique_ptr<beast::tcp_stream> stream;
    std::string token;
    std::vector<double> latencyMs;
    std::uint64_t failures = 0;
};

asio::awaitable<http::response<http::string_body>> Exchange(beast::tcp_stream& stream, const Call& call,
                                                            const std::string& token, beast::flat_buffer& buffer) {
    http::request<http::string_body> req{call.method, call.target, 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
    req.keep_alive(true);
    req.body() = call.body;
    req.prepare_payload();
    co_await http::async_write(stream, req, asio::use_awaitable);
    http::response<http::string_body> res;
    co_await http::async_read(stream, buffer, res, asio::use_awaitable);
    co_return res;
}

// Connects, signs in and runs the client's own set-up calls.
asio::awaitable<void> SetUpClient(ClientState& c, int port, std::vector<Call> setup) {
    try {
        auto executor = co_await asio::this_coro::executor;
        c.stream = std::make_unique<beast::tcp_stream>(executor);
        co_await c.stream->async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), asio::use_awaitable);
        c.stream->socket().set_option(tcp::no_delay(true));
        beast::flat_buffer buffer;
        // Arguments of an awaited call are locals: GCC mishandles temporaries there.
        const Call signIn{http::verb::post, "/v1/auth/anonymous", ""};
        const std::string none;
        auto res = co_await Exchange(*c.stream, signIn, none, buffer);
        auto body = nlohmann::json::parse(res.body(), nullptr, false);
        if (body.is_object() && body.contains("sessionToken")) c.token = body["sessionToken"];
        for (const auto& call : setup) co_await Exchange(*c.stream, call, c.token, buffer);
    } catch (const std::exception&) {
        ++c.failures;
    }
}

asio::awaitable<void> Drive(ClientState& c, int index, int port, const Workload& work, Clock::time_point end) {
    beast::flat_buffer buffer;
    auto executor = co_await asio::this_coro::executor;
    for (std::uint64_t n = 0; Clock::now() < end; ++n) {
        try {
            if (!c.stream) {
                c.stream = std::make_unique<beast::tcp_stream>(executor);
                co_await c.stream->async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
                                                 asio::use_awaitable);
                c.stream->socket().set_option(tcp::no_delay(true));
            }
            c.stream->expires_at(end + std::chrono::seconds(2));
            const Call call = work(index, n);
            auto sent = Clock::now();
            auto res = co_await Exchange(*c.stream, call, c.token, buffer);
            auto done = Clock::now();
            if (res.result_int() == 200 && done <= end) {
                c.latencyMs.push_back(std::chrono::duration<double, std::milli>(done - sent).count());
            } else if (res.result_int() != 200) {
                ++c.failures;
            }
            if (!res.keep_alive()) c.stream.reset();
        } catch (const std::exception&) {
            ++c.failures;
            c.stream.reset();
            buffer.clear();
        }
    }
}

// A client that sends a request line and then one header line a second,
// never finishing its request, reconnecting when the server gives up on it.
asio::awaitable<void> Trickle(int port, Clock::time_point end) {
    auto executor = co_await asio::this_coro::executor;
    while (Clock::now() < end) {
        try {
            tcp::socket socket(executor);
            co_await socket.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
                                          asio::use_awaitable);
            std::string line = "GET /v1/player/name HTTP/1.1\r\n";
            co_await asio::async_write(socket, asio::buffer(line), asio::use_awaitable);
            asio::steady_timer timer(executor);
            while (Clock::now() < end) {
                timer.expires_after(std::chrono::seconds(1));
                co_await timer.async_wait(asio::use_awaitable);
                std::string header = "X-Slow: 1\r\n";
                co_await asio::async_write(socket, asio::buffer(header), asio::use_awaitable);
            }
        } catch (const std::exception&) {
            // Closed by the server's request deadline: connect again.
        }
    }
}

void RunContext(asio::io_context& io) {
    std::vector<std::thread> threads;
    for (int i = 0; i < kLoadThreads; ++i) threads.emplace_back([&io] { io.run(); });
    for (auto& t : threads) t.join();
    io.restart();
}

// `clients` kept-alive clients spread over `ports`, each signed in and set
// up first, then sending `work` for kSeconds; `slow` tricklers beside them.
LoadResult RunLoad(const std::vector<int>& ports, int clients, const Workload& work,
                   const std::function<std::vector<Call>(int)>& setup = {}, int slow = 0) {
    asio::io_context io;
    std::vector<ClientState> state(static_cast<std::size_t>(clients));
    for (int i = 0; i < clients; ++i) {
        int port = ports[static_cast<std::size_t>(i) % ports.size()];
        std::vector<Call> calls;
        if (setup) calls = setup(i);
        asio::co_spawn(io, SetUpClient(state[static_cast<std::size_t>(i)], port, std::move(calls)), asio::detached);
    }
    RunContext(io);
    auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSeconds));
    for (int i = 0; i < slow; ++i) asio::co_spawn(io, Trickle(ports[0], end), asio::detached);
    for (int i = 0; i < clients; ++i) {
        int port = ports[static_cast<std::size_t>(i) % ports.size()];
        asio::co_spawn(io, Drive(state[static_cast<std::size_t>(i)], i, port, work, end), asio::detached);
    }
    RunContext(io);
    LoadResult result;
    result.clients = clients;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& c : state) {
        if (!c.latencyMs.empty()) ++result.served;
        result.failures += c.failures;
        result.latencyMs.insert(result.latencyMs.end(), c.latencyMs.begin(), c.latencyMs.end());
    }
    std::sort(result.latencyMs.begin(), result.latencyMs.end());
    return result;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[i];
}

void Report(benchmark::State& state, const LoadResult& r) {
    state.SetIterationTime(r.seconds);
    state.counters["req_per_s"] = static_cast<double>(r.latencyMs.size()) / r.seconds;
    state.counters["p50_ms"] = Percentile(r.latencyMs, 0.50);
    state.counters["p99_ms"] = Percentile(r.latencyMs, 0.99);
    state.counters["clients"] = r.clients;
    state.counters["served"] = r.served;
    state.counters["failures"] = static_cast<double>(r.failures);
}

nlohmann::json Seed() {
    return nlohmann::json::parse(R"({"leaderboards": [{"id": "ghost-capture"}, {"id": "crowded", "keep": "latest"}]})");
}

const char* PostgresUri() {
    const char* uri = std::getenv("LANTERN_TEST_POSTGRES");
    return uri != nullptr && *uri != '\0' ? uri : nullptr;
}

// A schema of its own on the PostgreSQL server, so runs never meet.
std::string FreshPostgresTarget() {
    std::string uri = PostgresUri();
    std::string schema = "bench" + std::to_string(std::random_device{}());
    PGconn* conn = PQconnectdb(uri.c_str());
    PQclear(PQexec(conn, ("CREATE SCHEMA " + schema).c_str()));
    PQfinish(conn);
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

std::filesystem::path ScratchFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("lantern-load-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Fills the board "crowded" with `rows` players and scores straight in the
// database, in one statement each (posting them would take far longer than
// the measurement). Scores repeat in runs of ten, so ties are ranked too.
void FillBoard(const std::string& target, int rows) {
    const std::string n = std::to_string(rows);
    const std::string range = std::to_string(rows / 10);
    if (target.rfind("postgresql://", 0) == 0) {
        PGconn* conn = PQconnectdb(target.c_str());
        for (const std::string& sql :
             {"INSERT INTO players (id, name, tag, created) SELECT 'bulk-' || i, 'P' || i || '#0001', 1, "
              "'2026-01-01T00:00:00.000Z' FROM generate_series(1::bigint, " +
                  n + ") i",
              "INSERT INTO scores (board, version, player_id, score, key, nseq, metadata, updated) "
              "SELECT 'crowded', '', 'bulk-' || i, (i * 7919) % " +
                  range + ", (i * 7919) % " + range +
                  ", -i, '{\"Time\":\"00:00:10\"}', '2026-01-01T00:00:00.000Z' FROM generate_series(1::bigint, " + n +
                  ") i",
              "SELECT setval('arrival', " + n + " + 1)",
              // The rows' buckets, as the server would have counted them.
              std::string("DELETE FROM score_buckets"),
              std::string("INSERT INTO score_buckets (board, version, bucket, rows) "
                          "SELECT board, version, services_key_bucket(key), COUNT(*) FROM scores GROUP BY 1, 2, 3"),
              std::string("VACUUM ANALYZE scores")}) {
            PQclear(PQexec(conn, sql.c_str()));
        }
        PQfinish(conn);
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open(target.c_str(), &db);
    sqlite3_busy_timeout(db, 10000);
    std::string sql =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        n +
        ") "
        "INSERT INTO players (id, name, tag, created) SELECT 'bulk-' || i, 'P' || i || '#0001', 1, "
        "'2026-01-01T00:00:00.000Z' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        n +
        ") "
        "INSERT INTO scores (board, version, player_id, score, key, nseq, metadata, updated) "
        "SELECT 'crowded', '', 'bulk-' || i, (i * 7919) % " +
        range + ", (i * 7919) % " + range +
        ", -i, '{\"Time\":\"00:00:10\"}', '2026-01-01T00:00:00.000Z' FROM n;"
        "UPDATE arrival SET value = " +
        n +
        " + 1;"
        "COMMIT; ANALYZE;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

Workload NameReads() {
    return [](int, std::uint64_t) { return Call{http::verb::get, "/v1/player/name", ""}; };
}

// ---- many kept-alive clients, and slow ones beside them ----

void BM_KeptAliveClients(benchmark::State& state) {
    server::ServicesOptions options;
    options.seed = Seed();
    server::ServicesServer services(options);
    services.Start();
    for (auto _ : state) {
        Report(state, RunLoad({services.Port()}, static_cast<int>(state.range(0)), NameReads(), {},
                              static_cast<int>(state.range(1))));
    }
    services.Stop();
}
BENCHMARK(BM_KeptAliveClients)
    ->ArgNames({"clients", "slow"})
    ->Args({16, 0})
    ->Args({64, 0})
    ->Args({1000, 0})
    ->Args({64, 8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// ---- score uploads and the player-range query on full boards ----

enum class Store { Sqlite, Postgres };
enum class Work { Submit, Range };

void BM_FullBoard(benchmark::State& state) {
    auto store = static_cast<Store>(state.range(0));
    int rows = static_cast<int>(state.range(1));
    auto work = static_cast<Work>(state.range(2));
    if (store == Store::Postgres && PostgresUri() == nullptr) {
        state.SkipWithError("no PostgreSQL server: set LANTERN_TEST_POSTGRES or run under server/with-postgres");
        for (auto _ : state) {
        }
        return;
    }
    server::ServicesOptions options;
    options.seed = Seed();
    options.databaseFile = store == Store::Postgres ? std::filesystem::path(FreshPostgresTarget())
                                                    : ScratchFile(server::ServicesServer::kDatabaseFileName);
    server::ServicesServer services(options);
    services.Start();
    FillBoard(options.databaseFile.string(), rows);
    const int range = rows / 10;
    // Each client has a row in the middle part of the board to be ranked around.
    auto setup = [range](int client) {
        return std::vector<Call>{{http::verb::post, "/v1/leaderboards/crowded/scores",
                                  "{\"score\": " + std::to_string((client * 104729) % range) + "}"}};
    };
    Workload load;
    if (work == Work::Submit) {
        // The board keeps the latest score, so every upload writes and moves its row.
        load = [range](int client, std::uint64_t n) {
            auto score = (static_cast<std::uint64_t>(client) * 7919u + n * 104729u) % static_cast<std::uint64_t>(range);
            return Call{http::verb::post, "/v1/leaderboards/crowded/scores",
                        "{\"score\": " + std::to_string(score) + ", \"metadata\": {\"Time\": \"00:01:15.5\"}}"};
        };
    } else {
        load = [](int, std::uint64_t) {
            return Call{http::verb::get,
                        "/v1/leaderboards/crowded/scores/player-range?rangeLimit=20&includeMetadata=true", ""};
        };
    }
    for (auto _ : state) Report(state, RunLoad({services.Port()}, 32, load, setup));
    services.Stop();
    if (store == Store::Sqlite) std::filesystem::remove_all(options.databaseFile.parent_path());
}
BENCHMARK(BM_FullBoard)
    ->ArgNames({"postgres", "rows", "range"})
    ->ArgsProduct({{0, 1}, {100000, 1000000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// ---- one server program against two on the same PostgreSQL ----

void BM_ProgramsOnOnePostgres(benchmark::State& state) {
    if (PostgresUri() == nullptr) {
        state.SkipWithError("no PostgreSQL server: set LANTERN_TEST_POSTGRES or run under server/with-postgres");
        for (auto _ : state) {
        }
        return;
    }
    std::string target = FreshPostgresTarget();
    auto seedFile = ScratchFile("seed.json");
    std::ofstream(seedFile) << Seed().dump();
    int programs = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<testing_support::ServicesProcess>> running;
    std::vector<int> ports;
    for (int i = 0; i < programs; ++i) {
        running.push_back(std::make_unique<testing_support::ServicesProcess>(
            std::vector<std::string>{"--db", target, "--seed", seedFile.string()}));
        const auto& url = running.back()->FirstLine();
        auto colon = url.rfind(':');
        if (colon == std::string::npos) {
            state.SkipWithError("lantern-services did not start");
            for (auto _ : state) {
            }
            return;
        }
        ports.push_back(std::stoi(url.substr(colon + 1)));
        if (i == 0) FillBoard(target, 100000);
    }
    auto setup = [](int client) {
        return std::vector<Call>{{http::verb::post, "/v1/leaderboards/crowded/scores",
                                  "{\"score\": " + std::to_string((client * 104729) % 10000) + "}"}};
    };
    auto load = [](int, std::uint64_t) {
        return Call{http::verb::get, "/v1/leaderboards/crowded/scores/player-range?rangeLimit=20", ""};
    };
    for (auto _ : state) Report(state, RunLoad(ports, 64, load, setup));
    running.clear();
    std::filesystem::remove_all(seedFile.parent_path());
}
BENCHMARK(BM_ProgramsOnOnePostgres)
    ->ArgNames({"programs"})
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

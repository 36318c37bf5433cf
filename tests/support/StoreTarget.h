#pragma once

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <string>

namespace testing_support {

// Where the services tests keep their records. By default SQLite in memory
// (""); with LANTERN_TEST_STORE=postgres, a schema of its own per call on the
// PostgreSQL server named by LANTERN_TEST_POSTGRES (a connection URI), so
// tests never see each other's rows.
inline bool PostgresWanted() {
    const char* kind = std::getenv("LANTERN_TEST_STORE");
    return kind != nullptr && std::string(kind) == "postgres";
}

// Why a test that wants PostgreSQL cannot have it; "" when it can.
inline std::string PostgresMissing() {
    if (!PostgresWanted()) return {};
    const char* uri = std::getenv("LANTERN_TEST_POSTGRES");
    if (uri == nullptr || *uri == '\0') return "no PostgreSQL server: LANTERN_TEST_POSTGRES is not set";
    return {};
}

inline std::string StoreTargetForTest() {
    if (!PostgresWanted() || !PostgresMissing().empty()) return {};
    std::string uri = std::getenv("LANTERN_TEST_POSTGRES");
    static std::atomic<int> counter{0};
    std::string schema = "t" + std::to_string(std::random_device{}()) + "_" + std::to_string(++counter);
    PGconn* conn = PQconnectdb(uri.c_str());
    PGresult* r = PQexec(conn, ("CREATE SCHEMA " + schema).c_str());
    PQclear(r);
    PQfinish(conn);
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

}  // namespace testing_support

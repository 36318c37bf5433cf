/*
 * Runs the same SQL text on SQLite or PostgreSQL behind one pair of interfaces. A connection
 * prepares a statement once, keeps its cursor in a map keyed by the SQL text and hands out a
 * reference; the caller binds, steps through the rows, reads columns and then resets the cursor
 * for the next user of that text. Begin, Commit and Rollback go through the same cache. Failures
 * surface as DatabaseError, or as DatabaseUnavailableError when PostgreSQL cannot be reached or is
 * going down. Cursors belong to their connection and die with it.
 */
#include "server/SqlDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "server/ServicesError.h"

namespace server {

// Searching backwards from position 0 can match at the very start and nowhere else, so this is a
// prefix test. It is case-sensitive.
bool IsPostgresUri(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

namespace {

// A failed call on a PostgreSQL connection: a connection that went bad, or a
// server that is shutting down, is worth retrying; anything else is refused.
[[noreturn]] void ThrowPostgres(pg_conn* conn, const pg_result* result, std::string message) {
    // An empty message comes, for example, from a null result, which libpq returns when it runs
    // out of memory; the connection's own text is used then.
    if (message.empty()) message = PQerrorMessage(conn);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // SQLSTATE class 08 is a connection failure, and codes starting with 57P report a server going
    // down or not yet accepting connections. So "57P01" (shutdown by an administrator) counts as
    // lost, while "23505" (a duplicate key) is a plain DatabaseError.
    bool lost = PQstatus(conn) == CONNECTION_BAD ||
                (state != nullptr &&
                 (std::string_view(state).substr(0, 2) == "08" || std::string_view(state).substr(0, 3) == "57P"));
    if (lost) throw DatabaseUnavailableError(message);
    throw DatabaseError(message);
}

}  // namespace

void SqlConnection::Run(const char* sql) {
    SqlCursor& c = Prepare(sql);
    try {
        while (c.Step()) {
        }
    } catch (...) {
        // The cursor stays in the cache after a failure, so it is reset before the error travels
        // on; otherwise the next run of the same text would start from a half-finished statement.
        c.Reset();
        throw;
    }
    c.Reset();
}

void SqlConnection::Begin() {
    // The text depends on the connection: SQLite overrides it to take its write lock at the start.
    Run(BeginStatement());
}
void SqlConnection::Commit() {
    Run("COMMIT");
}
void SqlConnection::Rollback() {
    try {
        Run("ROLLBACK");
    } catch (const DatabaseError&) {
        // No transaction was open (a failed BEGIN), or the connection went
        // and the server rolled it back itself: nothing left to undo.
    }
}

namespace {

class SqliteCursor final : public SqlCursor {
public:
    SqliteCursor(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteCursor() override { sqlite3_finalize(stmt_); }
    void BindText(int index, const std::string& text) override {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's string may
        // go away before Step.
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void BindReal(int index, double value) override { Check(sqlite3_bind_double(stmt_, index, value)); }
    void BindInt(int index, std::int64_t value) override { Check(sqlite3_bind_int64(stmt_, index, value)); }
    void BindNull(int index) override { Check(sqlite3_bind_null(stmt_, index)); }
    bool Step() override {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw DatabaseError(sqlite3_errmsg(db_));
    }
    void Reset() override {
        // The result code is not looked at, because sqlite3_reset repeats the error of the last
        // step, which Step has already thrown. Resetting alone would keep the old bindings, hence
        // the second call.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::string Text(int column) const override {
        const auto* text = sqlite3_column_text(stmt_, column);
        // A NULL column reads as an empty string, as it does on PostgreSQL; IsNull tells the two
        // apart.
        if (text == nullptr) return {};
        // The length is asked for after sqlite3_column_text, since that call may convert the value
        // and change its size. Using the length keeps any zero bytes inside the text.
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    double Real(int column) const override { return sqlite3_column_double(stmt_, column); }
    std::int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override {
        // Statements must be finalized before the close: sqlite3_close refuses, and leaves the
        // database open, while one remains.
        statements_.clear();
        sqlite3_close(db_);
    }
    SqlKind Kind() const override { return SqlKind::Sqlite; }
    // The same text gives the same cursor, so a statement must not be prepared again while its
    // rows are still being read. The reference stays valid as the map grows.
    SqlCursor& Prepare(const char* sql) override {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return *it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            throw DatabaseError(sqlite3_errmsg(db_));
        }
        return *statements_.emplace(sql, std::make_unique<SqliteCursor>(db_, stmt)).first->second;
    }
    void Exec(const std::string& script) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error != nullptr ? error : "unknown error";
            // SQLite allocated this text, so it is copied first and then released with SQLite's
            // own function.
            sqlite3_free(error);
            throw DatabaseError(message);
        }
    }
    // Takes the write lock at once, so two writers never deadlock upgrading.
    const char* BeginStatement() const override { return "BEGIN IMMEDIATE"; }

private:
    sqlite3* db_;
    std::map<std::string, std::unique_ptr<SqliteCursor>> statements_;
};

// Parameters go as text and results come as text: the server infers each
// parameter's type from where it stands, and floating-point values travel
// with 17 significant digits, which is exact.
class PostgresCursor final : public SqlCursor {
public:
    PostgresCursor(pg_conn* conn, std::string name) : conn_(conn), name_(std::move(name)) {}
    ~PostgresCursor() override { Reset(); }
    void BindText(int index, const std::string& text) override { Slot(index) = text; }
    void BindReal(int index, double value) override {
        char text[40];
        // The longest result, such as -1.7976931348623157e+308, has 24 characters and fits. 0.1
        // goes out as 0.10000000000000001 and reads back as the same double.
        std::snprintf(text, sizeof text, "%.17g", value);
        Slot(index) = text;
    }
    void BindInt(int index, std::int64_t value) override { Slot(index) = std::to_string(value); }
    void BindNull(int index) override { Slot(index).reset(); }
    bool Step() override {
        // The query runs once and its whole result is held; later calls just move the row. With
        // two rows Step gives true, true, false, and it stays false until Reset clears the result.
        // A command without rows gives false at once.
        if (result_ == nullptr) {
            std::vector<const char*> values;
            for (const auto& p : params_) values.push_back(p ? p->c_str() : nullptr);
            result_ = PQexecPrepared(conn_, name_.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                     nullptr, 0);
            auto status = PQresultStatus(result_);
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
                // The failed result stays in result_ while its message and SQLSTATE are read;
                // Reset or the destructor clears it.
                ThrowPostgres(conn_, result_, PQresultErrorMessage(result_));
            }
            row_ = -1;
        }
        return ++row_ < PQntuples(result_);
    }
    void Reset() override {
        if (result_ != nullptr) PQclear(result_);
        result_ = nullptr;
        params_.clear();
    }
    std::string Text(int column) const override {
        return std::string(PQgetvalue(result_, row_, column),
                           static_cast<std::size_t>(PQgetlength(result_, row_, column)));
    }
    double Real(int column) const override { return std::strtod(PQgetvalue(result_, row_, column), nullptr); }
    std::int64_t Int(int column) const override {
        const char* text = PQgetvalue(result_, row_, column);
        // Booleans arrive as "t" or "f", and become 1 and 0 as SQLite would store them. A NULL
        // arrives as an empty text and reads as 0.
        if (text[0] == 't') return 1;  // a boolean column
        if (text[0] == 'f') return 0;
        return std::strtoll(text, nullptr, 10);
    }
    bool IsNull(int column) const override { return PQgetisnull(result_, row_, column) == 1; }

private:
    std::optional<std::string>& Slot(int index) {
        // Index 3 on an empty list grows it to three slots and gives the last; the two before it
        // go out as NULL unless bound. The list's size is the parameter count sent, so a trailing
        // NULL needs its BindNull call too.
        if (params_.size() < static_cast<std::size_t>(index)) params_.resize(static_cast<std::size_t>(index));
        return params_[static_cast<std::size_t>(index - 1)];
    }
    pg_conn* conn_;
    std::string name_;
    std::vector<std::optional<std::string>> params_;
    pg_result* result_ = nullptr;
    int row_ = -1;
};

// These settings belong to the session, so they are sent after the first connect and again after
// each reconnect.
constexpr const char* kSessionSetup = "SET client_min_messages = warning; SET TIME ZONE 'UTC'";

// `?3` becomes `$3`; a '?' inside quotes stays.
std::string PostgresText(const char* sql) {
    std::string out;
    bool quoted = false;
    for (const char* p = sql; *p != '\0'; ++p) {
        // A doubled quote inside a literal flips the flag twice and leaves it right: in 'it''s ?1'
        // the mark stays, while one after the closing quote becomes $1.
        if (*p == '\'') quoted = !quoted;
        out += !quoted && *p == '?' && p[1] >= '0' && p[1] <= '9' ? '$' : *p;
    }
    return out;
}

// Clears a result on the way out of a throw.
struct ResultGuard {
    pg_result* result;
    ~ResultGuard() { PQclear(result); }
};

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(pg_conn* conn) : conn_(conn) {}
    ~PostgresConnection() override {
        statements_.clear();
        PQfinish(conn_);
    }
    SqlKind Kind() const override { return SqlKind::Postgres; }
    void EnsureOpen() override {
        // PQstatus reports what libpq already knows and sends nothing, so a server that has gone
        // away is noticed when a call fails, and the next EnsureOpen reconnects. References from
        // Prepare are dead after a reconnect.
        if (PQstatus(conn_) == CONNECTION_OK) return;
        // The server went away (a restart, a failover): connect again, and
        // the statements prepared on the old session with it.
        statements_.clear();
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK) throw DatabaseUnavailableError(Message());
        Exec(kSessionSetup);
    }
    SqlCursor& Prepare(const char* sql) override {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return *it->second;
        // The cache size makes a fresh name: "s0", then "s1". Entries leave the map all at once,
        // together with the session, so a name is not reused while the server still knows it.
        std::string name = "s" + std::to_string(statements_.size());
        pg_result* r = PQprepare(conn_, name.c_str(), PostgresText(sql).c_str(), 0, nullptr);
        bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) {
            std::string message = PQresultErrorMessage(r);
            ResultGuard guard{r};
            ThrowPostgres(conn_, r, message);
        }
        PQclear(r);
        return *statements_.emplace(sql, std::make_unique<PostgresCursor>(conn_, name)).first->second;
    }
    void Exec(const std::string& script) override {
        pg_result* r = PQexec(conn_, script.c_str());
        bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) {
            std::string message = PQresultErrorMessage(r);
            ResultGuard guard{r};
            ThrowPostgres(conn_, r, message);
        }
        PQclear(r);
    }

private:
    std::string Message() const {
        std::string message = PQerrorMessage(conn_);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        return message;
    }
    pg_conn* conn_;
    std::map<std::string, std::unique_ptr<PostgresCursor>> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& target) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the message and has to be
        // closed; it is null when there was no memory for it.
        std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw DatabaseError(message);
    }
    // SQLite quietly opens a file it may not write read-only; every sign-in
    // would then fail, so that is refused here like a file that cannot open.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        throw DatabaseError("the file is read-only");
    }
    // A call that meets another connection's lock keeps trying for up to 2000 ms before it fails
    // as busy.
    sqlite3_busy_timeout(db, 2000);
    return std::make_unique<SqliteConnection>(db);
}

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& uri) {
    pg_conn* conn = PQconnectdb(uri.c_str());
    if (conn == nullptr) throw DatabaseError("out of memory");
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        PQfinish(conn);
        throw DatabaseUnavailableError(message);
    }
    // Owned from here on, so the connection is closed if the session setup below throws.
    auto connection = std::make_unique<PostgresConnection>(conn);
    // Quiet notices ("relation already exists, skipping") and UTC times.
    connection->Exec(kSessionSetup);
    return connection;
}

}  // namespace server

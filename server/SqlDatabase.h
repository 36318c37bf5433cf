#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace server {

// One prepared statement of a connection, run with bound parameters and
// read row by row. Parameters are numbered from 1 as `?1`, `?2`, ... in the
// SQL text on every database.
class SqlCursor {
public:
    virtual ~SqlCursor() = default;
    virtual void BindText(int index, const std::string& text) = 0;
    virtual void BindReal(int index, double value) = 0;
    virtual void BindInt(int index, std::int64_t value) = 0;
    virtual void BindNull(int index) = 0;
    // Runs the statement on the first call; true while there is a row.
    virtual bool Step() = 0;
    // Ready for the next run, parameters cleared.
    virtual void Reset() = 0;
    virtual std::string Text(int column) const = 0;
    virtual double Real(int column) const = 0;
    virtual std::int64_t Int(int column) const = 0;
    virtual bool IsNull(int column) const = 0;
};

enum class SqlKind { Sqlite, Postgres };

// One open connection: statements prepared once and kept, plain scripts for
// the schema, transactions.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlKind Kind() const = 0;
    // Called with no statement in use: a connection that was lost is made again.
    virtual void EnsureOpen() {}
    virtual SqlCursor& Prepare(const char* sql) = 0;
    // Fixed text only (schema, pragmas): nothing from a request.
    virtual void Exec(const std::string& script) = 0;
    void Begin();
    void Commit();
    void Rollback();  // never throws

protected:
    virtual const char* BeginStatement() const { return "BEGIN"; }

private:
    // Runs one statement without parameters to its end.
    void Run(const char* sql);
};

// A SQLite file (":memory:" for none). A DatabaseError when it cannot open
// or is read-only.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& target);
// A PostgreSQL server by its connection URI. A DatabaseError when it cannot connect.
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& uri);

bool IsPostgresUri(const std::string& target);

}  // namespace server

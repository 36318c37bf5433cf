#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>

// Durability. While the store is healthy each write is its own autocommit
// transaction on a database in WAL mode with synchronous=NORMAL: before
// sqlite3_step returns, the commit has been appended to prefs.sqlite3-wal with
// write(), but not fsync'ed.
// - The game being killed, crashing or calling _exit right after a write
//   returned loses nothing: the data is in the OS page cache, the OS writes it
//   out, and the next Open replays the WAL.
// - A power cut or OS crash may lose the writes made since the last checkpoint
//   (SQLite fsyncs at checkpoints), but the file stays consistent: a write is
//   there whole or not at all.
// synchronous=FULL would close that last gap at the cost of an fsync per write,
// too slow for values the game writes during play.
//
// Writes never wait. Another process holding the write lock, a full disk or a
// passing I/O error fails the write at once; the key stays marked as pending and
// goes out, with every other pending change in one transaction, at the next
// write, Save or Close. Only Open and Close wait for a lock (kLockWaitMs), as
// neither runs inside the frame loop.

namespace engine {

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// Marks the file as ours in the SQLite header, so some other database put in
// its place is recognised as foreign rather than written into.
constexpr int kApplicationId = 0x4C505246;
// How long Open and Close wait for another copy of the game to release its lock.
constexpr int kLockWaitMs = 2000;

// The `kind` column.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

using Value = std::variant<int, float, std::string>;  // index == Kind

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The prepared statements of a writable store, in the order of kWriteSql.
enum StatementId { kUpsert, kRemove, kRemoveAll, kBegin, kCommit, kStatementCount };
constexpr const char* kWriteSql[kStatementCount] = {
    "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    // IMMEDIATE takes the write lock up front, so a held lock fails the batch
    // before any of it is written.
    "BEGIN IMMEDIATE",
    "COMMIT",
};

struct Store {
    // Whether the store was opened for writing: changes are tracked as pending
    // until the file holds them.
    bool writes = false;
    // The connection; while `writes` is set it may be released for want of file
    // handles and is opened again by the next attempt to save.
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[kStatementCount] = {};
    std::filesystem::path path;
    std::unordered_map<std::string, Value> cache;  // always the newest value of every key
    // Changes not yet in the file: keys whose row must be made to match the cache
    // (written, or deleted when the cache lacks them), after deleting every row
    // first when clearAll is set.
    std::unordered_set<std::string> pending;
    bool clearAll = false;
    bool failing = false;  // the last attempt to write failed; logged once per spell

    // Gives back the connection's file handles; pending changes stay pending.
    void Release() {
        for (sqlite3_stmt*& s : statements) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        // The last connection closing checkpoints the WAL into the main file.
        sqlite3_close(db);
        db = nullptr;
    }
    void CloseFile() {
        Release();
        writes = false;
        pending.clear();
        clearAll = false;
        failing = false;
    }
    ~Store() { CloseFile(); }
};

Store& TheStore() {
    static Store store;
    return store;
}

enum class OpenResult {
    Ok,
    Broken,       // the file is not a usable store: move it aside
    Unavailable,  // the file may well be fine (no file handles, a lock, a read-only disk): leave it alone
};

struct OpenError {
    OpenResult result = OpenResult::Ok;
    std::string reason;
};

// Only SQLite saying the bytes are not a database, or are damaged, condemns the
// file. Everything else (no handles left, permissions, I/O, locks, memory) says
// nothing about what the file holds, and setting it aside would lose the
// player's data to a passing fault.
OpenError Fail(sqlite3* db, int rc, std::string_view what) {
    int primary = rc & 0xff;
    bool broken = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    std::string reason(what);
    reason += ": ";
    reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {broken ? OpenResult::Broken : OpenResult::Unavailable, std::move(reason)};
}

OpenError Broken(std::string reason) { return {OpenResult::Broken, std::move(reason)}; }

// Runs a statement that returns at most one row and hands back its first column as text.
OpenError QueryText(sqlite3* db, const char* sql, std::optional<std::string>& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, sql);
    rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s.stmt, 0);
        out = text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
        return {};
    }
    if (rc == SQLITE_DONE) {
        out.reset();
        return {};
    }
    return Fail(db, rc, sql);
}

OpenError Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, sql);
    return {};
}

// Checks that an existing file is ours and has the layout this code reads; an
// empty file gets the table when `create` is set. `hasTable` tells whether
// there are rows to read.
OpenError PrepareSchema(sqlite3* db, bool create, bool& hasTable) {
    std::optional<std::string> text;
    // The first read of the header: a file that is not a database fails here.
    if (auto e = QueryText(db, "PRAGMA application_id", text); e.result != OpenResult::Ok) return e;
    int applicationId = text ? std::atoi(text->c_str()) : 0;
    if (auto e = QueryText(db, "SELECT count(*) FROM sqlite_schema", text); e.result != OpenResult::Ok) return e;
    int objects = text ? std::atoi(text->c_str()) : 0;

    if (applicationId == 0 && objects == 0) {
        hasTable = create;
        if (!create) return {};
        // One transaction, so a kill half-way leaves an empty file, not a half-made one.
        std::string sql = "BEGIN; PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                          " WITHOUT ROWID; COMMIT;";
        if (auto e = Exec(db, sql.c_str()); e.result != OpenResult::Ok) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return e;
        }
        return {};
    }
    if (applicationId != kApplicationId) return Broken("not a preference store (foreign database)");

    Statement s;
    const char* sql = "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid";
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, sql);
    std::string layout;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        for (int c = 0; c < 3; ++c) {
            const unsigned char* t = sqlite3_column_text(s.stmt, c);
            layout += t ? reinterpret_cast<const char*>(t) : "";
            layout += c < 2 ? ' ' : ';';
        }
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, sql);
    if (layout != "key TEXT 1;kind INTEGER 0;value  0;") return Broken("unexpected table layout \"" + layout + "\"");
    hasTable = true;
    return {};
}

// Reads every row; a row this code would not have written means the file is not trustworthy.
OpenError LoadRows(sqlite3* db, std::unordered_map<std::string, Value>& cache) {
    Statement s;
    const char* sql = "SELECT key, kind, value FROM prefs";
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, sql);
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(s.stmt, 0) != SQLITE_TEXT) return Broken("a key that is not text");
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
        int64_t kind = sqlite3_column_int64(s.stmt, 1);
        int type = sqlite3_column_type(s.stmt, 2);
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(s.stmt, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                return Broken("integer out of range for key \"" + key + "\"");
            }
            cache[key] = static_cast<int>(v);
        } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite stores a NaN as NULL.
            cache[key] = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                             : static_cast<float>(sqlite3_column_double(s.stmt, 2));
        } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 2));
            cache[key] = std::string(t, static_cast<size_t>(sqlite3_column_bytes(s.stmt, 2)));
        } else {
            return Broken("bad value for key \"" + key + "\"");
        }
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, sql);
    return {};
}

enum class Access {
    ReadWrite,
    ReadOnly,   // the file as it is, through SQLite's locks and WAL
    Immutable,  // the main file alone, for a folder where SQLite cannot make its WAL index
};

// "file:" URI of `path` for the Immutable open, escaped so that '?', '#' and '%'
// in a folder name stay part of the path.
std::string ImmutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Whether a failure says a file could not be opened: the file handles ran out
// (or the WAL side files cannot be made), which passes; the connection is then
// given back rather than held while it can do nothing.
bool CannotOpen(int rc) { return (rc & 0xff) == SQLITE_CANTOPEN; }

// Makes an open connection ready for writes: WAL mode, the prepared statements,
// and a first read, which opens the WAL side files. `rc` is the SQLite result of
// the first step that failed.
OpenError PrepareWrites(sqlite3* db, sqlite3_stmt* (&statements)[kStatementCount], int& rc) {
    rc = SQLITE_OK;
    std::optional<std::string> mode;
    if (auto e = QueryText(db, "PRAGMA journal_mode = WAL", mode); e.result != OpenResult::Ok) {
        rc = sqlite3_errcode(db);
        return e;
    }
    if (auto e = Exec(db, "PRAGMA synchronous = NORMAL"); e.result != OpenResult::Ok) {
        rc = sqlite3_errcode(db);
        return e;
    }
    for (int i = 0; i < kStatementCount; ++i) {
        rc = sqlite3_prepare_v3(db, kWriteSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc, kWriteSql[i]);
    }
    std::optional<std::string> rows;
    if (auto e = QueryText(db, "SELECT count(*) FROM prefs", rows); e.result != OpenResult::Ok) {
        rc = sqlite3_errcode(db);
        return e;
    }
    // From here on nothing waits: a write that meets a lock fails at once and is retried later.
    sqlite3_busy_timeout(db, 0);
    return {};
}

// Opens the connection of a store opened for writing again, after it was
// released. The file was checked when the store was opened; a file that is
// gone or is not ours any more is not written. The cache stays the truth.
std::string Reconnect(Store& store) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[kStatementCount] = {};
    int rc = sqlite3_open_v2(store.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::string failure;
    std::optional<std::string> id;
    if (rc != SQLITE_OK) {
        failure = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else if (auto e = QueryText(db, "PRAGMA application_id", id); e.result != OpenResult::Ok) {
        failure = e.reason;
    } else if (!id || std::atoi(id->c_str()) != kApplicationId) {
        failure = "the file is no longer a preference store";
    } else if (auto w = PrepareWrites(db, statements, rc); w.result != OpenResult::Ok) {
        failure = w.reason;
    }
    if (!failure.empty()) {
        for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
        sqlite3_close(db);
        return failure;
    }
    store.db = db;
    std::copy(std::begin(statements), std::end(statements), std::begin(store.statements));
    return {};
}

// Opens and reads the store. A ReadWrite open leaves the file open in `store`
// for writes (or, when the WAL side files cannot be opened for want of
// handles, leaves it released with `released` set); the others only fill the
// cache.
OpenError TryOpen(Store& store, const std::filesystem::path& path, Access access, bool* released = nullptr) {
    std::unordered_map<std::string, Value> cache;
    sqlite3* db = nullptr;
    int rc = access == Access::ReadWrite
                 ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
             : access == Access::ReadOnly
                 ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
                 : sqlite3_open_v2(ImmutableUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* statements[kStatementCount] = {};
    auto fail = [&](OpenError e) {
        for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
        sqlite3_close(db);
        return e;
    };
    if (rc != SQLITE_OK) return fail(Fail(db, rc, "open"));
    // Another copy of the game holding the write lock for a moment is not a broken file.
    sqlite3_busy_timeout(db, kLockWaitMs);

    // Everything is checked and read before anything is written, so a file that
    // turns out to be broken is set aside exactly as it was found.
    bool hasTable = false;
    if (auto e = PrepareSchema(db, access == Access::ReadWrite, hasTable); e.result != OpenResult::Ok) return fail(e);
    std::optional<std::string> check;
    if (auto e = QueryText(db, "PRAGMA quick_check", check); e.result != OpenResult::Ok) return fail(e);
    if (check != "ok") return fail(Broken("integrity check failed: " + check.value_or("no result")));
    if (hasTable) {
        if (auto e = LoadRows(db, cache); e.result != OpenResult::Ok) return fail(e);
    }
    if (access != Access::ReadWrite) {
        sqlite3_close(db);
        store.path = path;
        store.cache = std::move(cache);
        return {};
    }

    if (auto e = PrepareWrites(db, statements, rc); e.result != OpenResult::Ok) {
        // The store is read and set up, only its side files lack a handle: it
        // is kept for writing, and the first save that finds handles opens it.
        if (!released || !CannotOpen(rc)) return fail(e);
        fail(e);
        *released = true;
        store.writes = true;
        store.path = path;
        store.cache = std::move(cache);
        return e;
    }

    store.writes = true;
    store.db = db;
    std::copy(std::begin(statements), std::end(statements), std::begin(store.statements));
    store.path = path;
    store.cache = std::move(cache);
    return {};
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Whether this process may write `path` (the effective user's rights, and a
// read-only mount counts as not writable).
bool Writable(const std::filesystem::path& path) { return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

// A WAL file that may hold commits not yet in the main file.
bool HasWalContent(const std::filesystem::path& path) {
    std::filesystem::path wal = path;
    wal += "-wal";
    std::error_code ec;
    auto size = std::filesystem::file_size(wal, ec);
    return !ec && size > 0;
}

// Steps one statement of a batch; returns the SQLite result (SQLITE_DONE when it ran).
int Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

int WriteRow(Store& store, const std::string& key, const Value& value) {
    sqlite3_stmt* s = store.statements[kUpsert];
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(s, 3, *f);
    } else {
        const std::string& str = std::get<std::string>(value);
        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
    return Run(s);
}

int DeleteRow(Store& store, const std::string& key) {
    sqlite3_stmt* s = store.statements[kRemove];
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(s);
}

// Writes every pending change. A single change is one autocommit statement;
// several go in one transaction, so the file never holds half of them. Returns
// an empty string when nothing is pending any more, else why not; on failure
// every change stays pending, the cache being the truth.
std::string WritePending(Store& store) {
    if (!store.writes || (store.pending.empty() && !store.clearAll)) return {};
    if (!store.db) {
        if (std::string failure = Reconnect(store); !failure.empty()) return failure;
    }
    bool batch = store.pending.size() + (store.clearAll ? 1 : 0) > 1;
    int rc = batch ? Run(store.statements[kBegin]) : SQLITE_DONE;
    if (rc == SQLITE_DONE && store.clearAll) rc = Run(store.statements[kRemoveAll]);
    for (auto it = store.pending.begin(); rc == SQLITE_DONE && it != store.pending.end(); ++it) {
        auto row = store.cache.find(*it);
        rc = row == store.cache.end() ? DeleteRow(store, *it) : WriteRow(store, *it, row->second);
    }
    if (rc == SQLITE_DONE && batch) rc = Run(store.statements[kCommit]);
    if (rc != SQLITE_DONE) {
        std::string reason = sqlite3_errmsg(store.db);
        if (!sqlite3_get_autocommit(store.db)) sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Holding handles that cannot be used would starve the rest of the
        // game (content reads); the next save opens the file again.
        if (CannotOpen(rc)) store.Release();
        return reason;
    }
    store.pending.clear();
    store.clearAll = false;
    return {};
}

// Writes the pending changes after a setter, logging when saving stops working
// and when it works again, not at every write in between.
void Flush(Store& store) {
    std::string failure = WritePending(store);
    if (!failure.empty()) {
        if (!store.failing) {
            Log::Error("PlayerPrefs: could not save to " + Quoted(store.path) + " (" + failure +
                       "); changes are kept in memory and saved with a later write");
            store.failing = true;
        }
    } else if (store.failing) {
        Log::Debug("PlayerPrefs: saving to " + Quoted(store.path) + " works again; the held changes are saved");
        store.failing = false;
    }
}

void MarkPending(Store& store, const std::string& key) {
    if (store.writes) store.pending.insert(key);
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Floats by bits: NaN equals itself and -0 differs from 0, as stored.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

void Set(const std::string& key, Value value) {
    Store& store = TheStore();
    auto it = store.cache.find(key);
    if (it != store.cache.end()) {
        // Menus write settings every time they close; an unchanged value costs no commit.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        store.cache.emplace(key, std::move(value));
    }
    MarkPending(store, key);
    Flush(store);
}

template <typename T>
const T* Find(const std::string& key) {
    Store& store = TheStore();
    auto it = store.cache.find(key);
    if (it == store.cache.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

// Opens the file without writing to it, for a folder or file this process may
// not write. The WAL index needs a writable folder unless SQLite finds one
// already there; failing that, the main file is read alone, which is complete
// when no WAL content is left over.
OpenError OpenForReading(Store& store, const std::filesystem::path& path) {
    OpenError e = TryOpen(store, path, Access::ReadOnly);
    if (e.result == OpenResult::Ok || HasWalContent(path)) return e;
    OpenError alone = TryOpen(store, path, Access::Immutable);
    return alone.result == OpenResult::Ok ? alone : e;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& dataFolder) {
    Close();
    Store& store = TheStore();
    std::error_code ec;
    if (dataFolder.empty() || (std::filesystem::create_directories(dataFolder, ec), ec)) {
        Log::Warning("PlayerPrefs: cannot create the data folder " + Quoted(dataFolder) +
                     (ec ? ": " + ec.message() : std::string()) +
                     "; preferences are kept in memory only and changes are not saved");
        return false;
    }
    std::filesystem::path path = dataFolder / kFileName;
    bool exists = std::filesystem::exists(path, ec);
    bool writable = Writable(dataFolder) && (!exists || Writable(path));

    if (!writable) {
        if (!exists) {
            Log::Warning("PlayerPrefs: the data folder " + Quoted(dataFolder) +
                         " is read-only; preferences are kept in memory only and changes are not saved");
            return false;
        }
        OpenError e = OpenForReading(store, path);
        if (e.result == OpenResult::Ok) {
            std::string what = Writable(dataFolder) ? Quoted(path) : "the data folder " + Quoted(dataFolder);
            Log::Warning("PlayerPrefs: " + what + " is read-only; saved preferences are used but changes are not saved");
        } else {
            Log::Error("PlayerPrefs: cannot read the read-only " + Quoted(path) + " (" + e.reason +
                       "); preferences are kept in memory only and the file is left as it is");
        }
        return false;
    }

    bool released = false;
    OpenError first = TryOpen(store, path, Access::ReadWrite, &released);
    if (released) {
        Log::Error("PlayerPrefs: cannot open " + Quoted(path) + " for writing yet (" + first.reason +
                   "); changes are kept in memory and saved once it opens");
        store.failing = true;
        return true;
    }
    if (first.result == OpenResult::Ok) return true;
    exists = std::filesystem::exists(path, ec);
    if (first.result == OpenResult::Unavailable || !exists) {
        // Nothing is wrong with the file as far as anyone knows: keep it for the next run,
        // and use what it holds if it can at least be read.
        if (exists && OpenForReading(store, path).result == OpenResult::Ok) {
            Log::Error("PlayerPrefs: cannot open " + Quoted(path) + " for writing (" + first.reason +
                       "); saved preferences are used but changes are not saved");
        } else {
            Log::Error("PlayerPrefs: cannot open " + Quoted(path) + " (" + first.reason +
                       "); preferences are kept in memory only and the file is left as it is");
        }
        return false;
    }
    // The WAL side files belong to the file and go with it.
    std::filesystem::path aside = MoveAside(path, {"-wal", "-shm"});
    if (aside.empty()) {
        Log::Error("PlayerPrefs: cannot read " + Quoted(path) + " (" + first.reason +
                   ") and cannot move it aside; preferences are kept in memory only");
        return false;
    }
    Log::Error("PlayerPrefs: cannot read " + Quoted(path) + " (" + first.reason + "); moved it to " +
               Quoted(aside) + " and started a fresh store");
    OpenError second = TryOpen(store, path, Access::ReadWrite);
    if (second.result == OpenResult::Ok) return true;
    Log::Error("PlayerPrefs: cannot create " + Quoted(path) + " (" + second.reason +
               "); preferences are kept in memory only");
    return false;
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    if (store.writes && (!store.pending.empty() || store.clearAll)) {
        // The last chance for changes a lock held back; quitting may wait for it.
        std::string failure = store.db ? std::string() : Reconnect(store);
        if (store.db) sqlite3_busy_timeout(store.db, kLockWaitMs);
        size_t held = store.pending.size() + (store.clearAll ? 1 : 0);
        if (failure.empty()) failure = WritePending(store);
        if (!failure.empty()) {
            Log::Error("PlayerPrefs: " + std::to_string(held) + " change(s) could not be saved to " +
                       Quoted(store.path) + " before closing (" + failure + ") and are lost");
        }
    }
    store.CloseFile();
    store.path.clear();
    store.cache.clear();
}

bool PlayerPrefs::IsOpen() { return TheStore().writes; }

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) { return TheStore().cache.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& store = TheStore();
    if (store.cache.erase(key) == 0) return;
    MarkPending(store, key);
    Flush(store);
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    store.cache.clear();
    if (store.writes) {
        store.pending.clear();
        store.clearAll = true;
    }
    Flush(store);
}

bool PlayerPrefs::Save() {
    Store& store = TheStore();
    Flush(store);
    return store.pending.empty() && !store.clearAll;
}

}  // namespace engine

#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <variant>

// Durability. Each write is its own autocommit transaction on a database in
// WAL mode with synchronous=NORMAL: before sqlite3_step returns, the commit has
// been appended to prefs.sqlite3-wal with write(), but not fsync'ed.
// - The game being killed, crashing or calling _exit right after a write
//   returned loses nothing: the data is in the OS page cache, the OS writes it
//   out, and the next Open replays the WAL.
// - A power cut or OS crash may lose the writes made since the last checkpoint
//   (SQLite fsyncs at checkpoints), but the file stays consistent: a write is
//   there whole or not at all.
// synchronous=FULL would close that last gap at the cost of an fsync per write,
// too slow for values the game writes during play.

namespace engine {

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// Marks the file as ours in the SQLite header, so some other database put in
// its place is recognised as foreign rather than written into.
constexpr int kApplicationId = 0x4C505246;

// The `kind` column.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

using Value = std::variant<int, float, std::string>;  // index == Kind

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::filesystem::path path;
    std::unordered_map<std::string, Value> cache;

    void CloseFile() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        upsert = remove = removeAll = nullptr;
        // The last connection closing checkpoints the WAL into the main file.
        sqlite3_close(db);
        db = nullptr;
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
    Unavailable,  // busy, full or out of memory: the file may be fine, leave it alone
};

struct OpenError {
    OpenResult result = OpenResult::Ok;
    std::string reason;
};

OpenError Fail(sqlite3* db, int rc, std::string_view what) {
    int primary = rc & 0xff;
    bool leaveAlone = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
                      primary == SQLITE_FULL;
    std::string reason(what);
    reason += ": ";
    reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {leaveAlone ? OpenResult::Unavailable : OpenResult::Broken, std::move(reason)};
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

// Creates the table in an empty file, or checks that an existing file is ours
// and has the layout this code reads.
OpenError PrepareSchema(sqlite3* db) {
    std::optional<std::string> text;
    // The first read of the header: a file that is not a database fails here.
    if (auto e = QueryText(db, "PRAGMA application_id", text); e.result != OpenResult::Ok) return e;
    int applicationId = text ? std::atoi(text->c_str()) : 0;
    if (auto e = QueryText(db, "SELECT count(*) FROM sqlite_schema", text); e.result != OpenResult::Ok) return e;
    int objects = text ? std::atoi(text->c_str()) : 0;

    if (applicationId == 0 && objects == 0) {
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

OpenError TryOpen(Store& store, const std::filesystem::path& path) {
    std::unordered_map<std::string, Value> cache;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenError e) {
        sqlite3_close(db);
        return e;
    };
    if (rc != SQLITE_OK) return fail(Fail(db, rc, "open"));
    // Another copy of the game holding the write lock for a moment is not a broken file.
    sqlite3_busy_timeout(db, 2000);

    // Everything is checked and read before anything is written, so a file that
    // turns out to be broken is set aside exactly as it was found.
    if (auto e = PrepareSchema(db); e.result != OpenResult::Ok) return fail(e);
    std::optional<std::string> check;
    if (auto e = QueryText(db, "PRAGMA quick_check", check); e.result != OpenResult::Ok) return fail(e);
    if (check != "ok") return fail(Broken("integrity check failed: " + check.value_or("no result")));
    if (auto e = LoadRows(db, cache); e.result != OpenResult::Ok) return fail(e);
    std::optional<std::string> mode;
    if (auto e = QueryText(db, "PRAGMA journal_mode = WAL", mode); e.result != OpenResult::Ok) return fail(e);
    if (auto e = Exec(db, "PRAGMA synchronous = NORMAL"); e.result != OpenResult::Ok) return fail(e);

    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    const char* sqls[] = {"INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
                          "DELETE FROM prefs WHERE key = ?1", "DELETE FROM prefs"};
    sqlite3_stmt** targets[] = {&upsert, &remove, &removeAll};
    for (int i = 0; i < 3; ++i) {
        rc = sqlite3_prepare_v3(db, sqls[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
        if (rc != SQLITE_OK) {
            OpenError e = Fail(db, rc, sqls[i]);
            sqlite3_finalize(upsert);
            sqlite3_finalize(remove);
            sqlite3_finalize(removeAll);
            return fail(e);
        }
    }

    store.db = db;
    store.upsert = upsert;
    store.remove = remove;
    store.removeAll = removeAll;
    store.path = path;
    store.cache = std::move(cache);
    return {};
}

// Renames the file (and its WAL side files, which belong to it) to the first free
// prefs.sqlite3.broken-<n>. Returns the new name, or empty if it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path target;
    for (int n = 1;; ++n) {
        target = path;
        target += ".broken-" + std::to_string(n);
        if (!std::filesystem::exists(target, ec) && !ec) break;
        if (ec) return {};
    }
    std::filesystem::rename(path, target, ec);
    if (ec) return {};
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path from = path;
        from += side;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::path to = target;
        to += side;
        std::filesystem::rename(from, to, ec);
    }
    return target;
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Writes one row; the cache already holds the value, so a failure loses only durability.
void WriteRow(Store& store, const std::string& key, const Value& value) {
    if (!store.db) return;
    sqlite3_stmt* s = store.upsert;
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
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
        Log::Error("PlayerPrefs: could not save \"" + key + "\" to " + Quoted(store.path) + ": " +
                   sqlite3_errmsg(store.db));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

void RunDelete(Store& store, sqlite3_stmt* s, const std::string* key) {
    if (!store.db) return;
    if (key) sqlite3_bind_text(s, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) {
        Log::Error("PlayerPrefs: could not delete " + (key ? "\"" + *key + "\"" : std::string("all keys")) +
                   " in " + Quoted(store.path) + ": " + sqlite3_errmsg(store.db));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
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
        it = store.cache.emplace(key, std::move(value)).first;
    }
    WriteRow(store, key, it->second);
}

template <typename T>
const T* Find(const std::string& key) {
    Store& store = TheStore();
    auto it = store.cache.find(key);
    if (it == store.cache.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& dataFolder) {
    Close();
    Store& store = TheStore();
    std::error_code ec;
    if (dataFolder.empty() || (std::filesystem::create_directories(dataFolder, ec), ec)) {
        Log::Error("PlayerPrefs: cannot use the data folder " + Quoted(dataFolder) +
                   (ec ? ": " + ec.message() : std::string()) + "; preferences are kept in memory only");
        return false;
    }
    std::filesystem::path path = dataFolder / kFileName;
    OpenError first = TryOpen(store, path);
    if (first.result == OpenResult::Ok) return true;

    bool exists = std::filesystem::exists(path, ec);
    if (first.result == OpenResult::Unavailable || !exists) {
        Log::Error("PlayerPrefs: cannot open " + Quoted(path) + " (" + first.reason +
                   "); preferences are kept in memory only");
        return false;
    }
    std::filesystem::path aside = MoveAside(path);
    if (aside.empty()) {
        Log::Error("PlayerPrefs: cannot read " + Quoted(path) + " (" + first.reason +
                   ") and cannot move it aside; preferences are kept in memory only");
        return false;
    }
    Log::Error("PlayerPrefs: cannot read " + Quoted(path) + " (" + first.reason + "); moved it to " +
               Quoted(aside) + " and started a fresh store");
    OpenError second = TryOpen(store, path);
    if (second.result == OpenResult::Ok) return true;
    Log::Error("PlayerPrefs: cannot create " + Quoted(path) + " (" + second.reason +
               "); preferences are kept in memory only");
    return false;
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    store.CloseFile();
    store.path.clear();
    store.cache.clear();
}

bool PlayerPrefs::IsOpen() { return TheStore().db != nullptr; }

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
    RunDelete(store, store.remove, &key);
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    store.cache.clear();
    RunDelete(store, store.removeAll, nullptr);
}

void PlayerPrefs::Save() {}

}  // namespace engine

/*
 * Keeps players, sessions, leaderboards, settings and ad state in SQLite or PostgreSQL. A call
 * takes a Lease on a pooled connection and leaves it in a thread-local pointer, which Prepare and
 * Begin read, so the helpers work only under a live Lease. SQLite has one connection, so there the
 * Lease also runs calls one by one and guards the cached ranks; PostgreSQL runs several at once
 * and ranks from bucket counts kept in the database. Writes that belong together run in a
 * Transaction, rolled back unless Commit is reached. InsertScoreLocked changes a score row and the
 * rank data together.
 */
#include "server/ServicesStore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>

#include <openssl/evp.h>

#include "server/ServicesError.h"
#include "server/Validation.h"

namespace server {

namespace {

// Binds, steps and resets one cached statement; the reset on scope exit keeps
// the statement ready for the next caller even when a step throws.
class Query {
public:
    explicit Query(SqlCursor& cursor) : c_(cursor) {}
    ~Query() { c_.Reset(); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // The index is the N of a ?N in the SQL, so the order of the calls does not matter. The
    // overload is chosen by type: a plain int would be ambiguous between double and std::int64_t,
    // which is why callers wrap small numbers in std::int64_t.
    Query& Bind(int index, const std::string& text) {
        c_.BindText(index, text);
        return *this;
    }
    Query& Bind(int index, double value) {
        c_.BindReal(index, value);
        return *this;
    }
    Query& Bind(int index, std::int64_t value) {
        c_.BindInt(index, value);
        return *this;
    }
    Query& BindNull(int index) {
        c_.BindNull(index);
        return *this;
    }
    // True while there is a row.
    bool Step() { return c_.Step(); }
    // For statements whose rows, if any, are not wanted. It also takes a RETURNING statement to
    // its end after its row was read.
    void Run() {
        while (Step()) {
        }
    }
    std::string Text(int column) const { return c_.Text(column); }
    bool IsNull(int column) const { return c_.IsNull(column); }
    double Real(int column) const { return c_.Real(column); }
    std::int64_t Int(int column) const { return c_.Int(column); }

private:
    SqlCursor& c_;
};

// The time of a write as the rows keep it: ISO 8601 in UTC, to the millisecond.
std::string NowText() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Splits the count: 1700000000123 ms gives 1700000000 seconds and the fraction .123. Fields of
    // fixed width, padded with zeros, make the texts sort in order of time.
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

// Rows sort best first by (key, nseq) descending: key is the score turned so
// that bigger is better, nseq the negated order of arrival, so of two equal
// scores the one reached first ranks higher.
constexpr const char* kEntryColumns =
    "s.player_id, COALESCE(p.name, ''), s.score, COALESCE(s.metadata, ''), s.updated, s.key, s.nseq";

// Reads by position, so it has to change together with kEntryColumns: columns 0 to 4 fill the
// entry, while 5 and 6, the key and nseq, are left for EntryLocked to find the rank with. The rank
// is no column; the caller supplies it, counting from 0 for the best row.
ScoreEntry ReadEntry(const Query& q, std::int64_t rank) {
    ScoreEntry e;
    e.playerId = q.Text(0);
    e.playerName = q.Text(1);
    e.score = q.Real(2);
    e.metadata = q.Text(3);
    e.updated = q.Text(4);
    e.rank = rank;
    return e;
}

// PostgreSQL keeps a count of rows per bucket of keys beside the scores, so
// a rank is the sum of the buckets above a row's own plus a count inside its
// bucket: both small, however long the board. A bucket is the top 20 bits of
// the key's order-preserving 64-bit image: 256 buckets to each doubling of
// the score. The database's services_key_bucket() is the same function.
constexpr int kBucketShift = 44;

// Turns a double into an integer that sorts the same way. The bits of positive doubles already do.
// Among negative ones a larger magnitude has larger low bits, so the 63 bits below the sign are
// flipped to turn their order round: -2 then comes below -1, and both below 0.
std::int64_t KeyImage(double key) {
    if (key == 0) key = 0;  // -0 and +0 are one key
    auto bits = std::bit_cast<std::int64_t>(key);
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

// The shift keeps the sign, so negative images stay in order. 1.0 has the image 0x3FF0000000000000
// and falls in bucket 261888, 2.0 in 262144. 1000 falls in 264436, which holds the keys from 1000
// up to but not including 1002.
std::int64_t KeyBucket(double key) {
    return KeyImage(key) >> kBucketShift;
}

// The smallest key of the buckets above `bucket` (infinity past the top).
double BucketCeiling(std::int64_t bucket) {
    if (bucket >= (std::numeric_limits<std::int64_t>::max() >> kBucketShift)) {
        return std::numeric_limits<double>::infinity();
    }
    // Undoes KeyImage for the first image of the next bucket. For bucket 264436 that gives the key
    // 1002, so the test key < 1002 keeps a count inside the bucket.
    std::int64_t image = (bucket + 1) * (std::int64_t{1} << kBucketShift);
    std::int64_t bits = image < 0 ? image ^ std::numeric_limits<std::int64_t>::max() : image;
    double key = std::bit_cast<double>(bits);
    // When the next bucket starts at infinity or beyond, no finite key bounds this one, and
    // infinity lets all its finite keys through.
    return std::isfinite(key) ? key : std::numeric_limits<double>::infinity();
}

// Sessions are kept by the SHA-256 of their token, so the database never
// holds a token that signs anyone in; any process on it checks them alike.
std::string TokenHash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw ServicesError("the session token could not be hashed");
    }
    // Lower-case hex, 64 characters for the 32 bytes. The PostgreSQL migration builds the same
    // text with encode(sha256(...), 'hex'), so sessions hashed there match the ones hashed here; a
    // change to either would sign players out.
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

const std::string kSelectEntries =
    std::string("SELECT ") + kEntryColumns + " FROM scores s LEFT JOIN players p ON p.id = s.player_id ";

}  // namespace

// One transaction; rolled back unless committed.
class ServicesStore::Transaction {
public:
    Transaction(SqlConnection& db, std::function<void()> onRollback) : db_(db), onRollback_(std::move(onRollback)) {
        db_.Begin();
    }
    // Runs during unwinding too, so a throw anywhere between Begin and Commit undoes the whole.
    // Declare a Transaction after the Lease, so the connection is still held here, and its queries
    // after the Transaction, so they are reset before the rollback.
    ~Transaction() {
        if (!done_) {
            db_.Rollback();
            onRollback_();
        }
    }
    void Commit() {
        db_.Commit();
        // Set only once the database has accepted the commit; a Commit that throws still ends in a
        // rollback.
        done_ = true;
    }

private:
    SqlConnection& db_;
    std::function<void()> onRollback_;
    bool done_ = false;
};

namespace {

// The connection the current call of this thread holds, so that nested
// helpers use it without taking another.
thread_local ServicesStore::Lease* t_lease = nullptr;

}  // namespace

// Holds one connection of the pool for the length of a call.
class ServicesStore::Lease {
public:
    // A Lease inside another one on the same store borrows the outer connection and leaves the
    // pool alone. It has to: on SQLite the pool has a single connection, and a thread waiting for
    // the one it holds would wait forever. Borrowing also keeps the inner call inside the outer
    // call's transaction.
    explicit Lease(ServicesStore& store) : store_(store), outer_(t_lease) {
        if (outer_ != nullptr && &outer_->store_ == &store_) {
            connection_ = outer_->connection_;
            return;
        }
        std::unique_lock lock(store_.poolMutex_);
        store_.poolFree_.wait(lock, [&] { return !store_.idle_.empty(); });
        // Taken from the back, where Release puts them, so the connection used last is used again
        // first.
        connection_ = store_.idle_.back();
        store_.idle_.pop_back();
        owner_ = true;
        t_lease = this;
        // Unlocked before EnsureOpen, so that other threads can use the pool while this connection
        // is opened, and because Release takes the same mutex and would deadlock. A constructor
        // that throws gets no destructor call, so the catch hands the connection back itself.
        lock.unlock();
        try {
            connection_->EnsureOpen();
        } catch (...) {
            Release();
            throw;
        }
    }
    ~Lease() { Release(); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqlConnection& Connection() const { return *connection_; }

private:
    // Does nothing for a borrowed connection or on a second call, as owner_ is false in both
    // cases. The thread's pointer goes back to the Lease that was there before, which may belong
    // to another store.
    void Release() {
        if (!owner_) return;
        owner_ = false;
        t_lease = outer_;
        std::lock_guard lock(store_.poolMutex_);
        store_.idle_.push_back(connection_);
        store_.poolFree_.notify_one();
    }
    ServicesStore& store_;
    Lease* outer_;
    SqlConnection* connection_ = nullptr;
    bool owner_ = false;
};

ServicesStore::ServicesStore(const std::filesystem::path& file, int poolSize) : random_(std::random_device{}()) {
    std::string target = file.empty() ? std::string(":memory:") : file.string();
    target_ = file.string();
    postgres_ = IsPostgresUri(target);
    // A connection URI may carry a password: messages name the database without it.
    std::string shown = postgres_ ? target.substr(0, target.find("://") + 3) + "..." : target;
    if (postgres_) {
        auto at = target.find('@');
        if (at != std::string::npos)
            shown = target.substr(0, target.find("://") + 3) + target.substr(at + 1);
        else
            shown = target;
    }
    // SQLite creates the file but not the folders above it.
    if (!postgres_ && !file.empty() && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) throw DatabaseOpenError(shown, "cannot create its folder: " + ec.message());
    }
    try {
        // SQLite gets one connection whatever poolSize says. Calls then wait for each other, and
        // ranks_ needs no lock of its own there; a second SQLite connection would need one.
        int connections = postgres_ ? std::max(1, poolSize) : 1;
        for (int i = 0; i < connections; ++i) {
            pool_.push_back(postgres_ ? OpenPostgres(target) : OpenSqlite(target));
            idle_.push_back(pool_.back().get());
        }
        // Migrate, CheckOwnership and CreateSchema prepare their statements through t_lease, so
        // the Lease has to exist before they run.
        Lease lease(*this);
        auto& db = lease.Connection();
        if (postgres_) {
            Migrate(db);
        } else {
            // Before anything writes: WAL mode alone would change a stranger's file.
            CheckOwnership();
            if (!file.empty()) {
                db.Exec("PRAGMA journal_mode=WAL");
                db.Exec("PRAGMA synchronous=NORMAL");
            }
            // SQLite checks REFERENCES only on connections that ask for it, and it ignores this
            // setting inside a transaction, so it comes before CreateSchema opens one.
            db.Exec("PRAGMA foreign_keys=ON");
            CreateSchema();
        }
    } catch (const DatabaseError& e) {
        // The Lease has already ended by the time this handler runs and has put its connection
        // back into idle_. Both lists are cleared, idle_ first because it points into pool_.
        idle_.clear();
        pool_.clear();
        throw DatabaseOpenError(shown, e.Reason());
    }
}

ServicesStore::~ServicesStore() = default;

ServicesStore::Transaction ServicesStore::Begin() {
    // A rolled-back write may have moved cached ranks: forget them all.
    return Transaction(t_lease->Connection(), [this] { ranks_.clear(); });
}

// Works only under a Lease on this thread, which is what sets t_lease; Begin depends on it in the
// same way. The statement belongs to that connection and to no other.
SqlCursor& ServicesStore::Prepare(const char* sql) {
    return t_lease->Connection().Prepare(sql);
}

// One rising count serves both scores and versions: with the SQLite counter at 41, the next call
// stores and returns 42. Only the order of the numbers matters, so gaps are harmless; a PostgreSQL
// sequence leaves one when a transaction rolls back.
std::int64_t ServicesStore::NextSeq() {
    if (!postgres_) {
        // Called inside a write transaction, which holds the file's write
        // lock: every process on the file draws from the one counter.
        Query q(Prepare("UPDATE arrival SET value = value + 1 RETURNING value"));
        q.Step();
        return q.Int(0);
    }
    // Shared by every process on the database, so arrival order holds across them.
    Query q(Prepare("SELECT nextval('arrival')"));
    q.Step();
    return q.Int(0);
}

// One generator for all threads, hence the lock. It picks tags and made-up names; player ids and
// session tokens come from NewToken instead.
std::uint64_t ServicesStore::Random() {
    std::lock_guard lock(randomMutex_);
    return random_();
}

// SQLite only. Gives the sorted keys of one board version, read whole from the table on first use
// and from ranks_ after that. The reference lasts until ranks_ is cleared or the entry erased, so
// use it at once and do not keep it.
ServicesStore::RankOrder& ServicesStore::RanksLocked(const std::string& board, const std::string& version) {
    {
        // Another process writing the same file moves ranks this cache
        // cannot see: its commits change the file's data version.
        Query q(Prepare("PRAGMA data_version"));
        q.Step();
        std::int64_t seen = q.Int(0);
        // The data version does not move for commits of this same connection. The cache therefore
        // survives this store's own writes, which InsertScoreLocked applies to it directly.
        if (seen != dataVersion_) ranks_.clear();
        dataVersion_ = seen;
    }
    auto key = std::make_pair(board, version);
    auto it = ranks_.find(key);
    if (it != ranks_.end()) return it->second;
    RankOrder& order = ranks_[key];
    Query q(Prepare("SELECT key, nseq FROM scores WHERE board = ?1 AND version = ?2"));
    q.Bind(1, board).Bind(2, version);
    while (q.Step()) order.insert(RankKey(q.Real(0), q.Int(1)));
    return order;
}

std::int64_t ServicesStore::RankLocked(const std::string& board, const std::string& version, double key,
                                       std::int64_t nseq) {
    if (postgres_) {
        // The buckets above the row's own, then the better rows inside its
        // bucket, counted on the order index: the same in every process.
        Query q(
            Prepare("SELECT COALESCE((SELECT SUM(rows) FROM score_buckets "
                    "WHERE board = ?1 AND version = ?2 AND bucket > ?3), 0) + "
                    "(SELECT COUNT(*) FROM scores WHERE board = ?1 AND version = ?2 "
                    "AND (key, nseq) > (?4, ?5) AND key < ?6)"));
        // Take the keys 1010, 1001, 1000.5 and 1000, and ask for the rank of 1000. 1010 lies in a
        // higher bucket and comes from the sum as 1; 1001 and 1000.5 share bucket 264436 and come
        // from the count as 2, so the rank is 3. Without the limit key < 1002 the count would take
        // 1010 a second time.
        std::int64_t bucket = KeyBucket(key);
        q.Bind(1, board).Bind(2, version).Bind(3, bucket).Bind(4, key).Bind(5, nseq).Bind(6, BucketCeiling(bucket));
        q.Step();
        return q.Int(0);
    }
    // order_of_key gives the number of entries that sort before this one, so the best row has rank
    // 0, as on the PostgreSQL path.
    return static_cast<std::int64_t>(RanksLocked(board, version).order_of_key(RankKey(key, nseq)));
}

namespace {

// A new value would make files stamped so far look like another program's. Migrate also uses it as
// the key of its advisory lock, so servers with different values would not wait for each other.
constexpr std::int64_t kApplicationId = 0x4C535256;  // stamped in the file's header
// sessions stays in the list although CreateSchema drops that table: an unstamped file may still
// have it and must be let in to be converted.
constexpr const char* kOwnTables[] = {"players",  "sessions", "session_keys", "leaderboards", "versions",  "scores",
                                      "settings", "arrival",  "ad_games",     "ad_loads",     "ad_banners"};

}  // namespace

// Only reads, and throws before the constructor has changed the file. The right stamp ends the
// check and another program's stamp is refused. With a stamp of 0 the tables decide, and an empty
// file passes because it has none.
void ServicesStore::CheckOwnership() {
    std::int64_t applicationId = 0;
    {
        Query q(Prepare("PRAGMA application_id"));
        if (q.Step()) applicationId = q.Int(0);
    }
    if (applicationId == kApplicationId) return;
    if (applicationId != 0) throw DatabaseError("not a services database (it belongs to another program)");
    // Unstamped: an empty file, or one written before the stamp, which holds
    // nothing but this server's own tables and their indexes.
    Query q(Prepare("SELECT type, name, tbl_name FROM sqlite_schema"));
    while (q.Step()) {
        // tbl_name, not name: for an index it is the table the index is on, so the indexes SQLite
        // makes by itself pass along with their table.
        std::string table = q.Text(2);
        bool ours =
            std::any_of(std::begin(kOwnTables), std::end(kOwnTables), [&](const char* t) { return table == t; });
        if (!ours) throw DatabaseError("not a services database (it holds a table \"" + table.substr(0, 64) + "\")");
    }
}

// Each step brings the schema from the version before it to its own; a
// database records the last step it took. Steps are only ever added.
constexpr const char* kPostgresMigrations[] = {
    R"(
    CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT, tag INTEGER NOT NULL, created TEXT NOT NULL);
    CREATE TABLE sessions (token TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id));
    CREATE TABLE leaderboards (
        id TEXT PRIMARY KEY, name TEXT NOT NULL, descending INTEGER NOT NULL, keep_best INTEGER NOT NULL);
    CREATE TABLE versions (
        board TEXT NOT NULL REFERENCES leaderboards(id), id TEXT NOT NULL, seq BIGINT NOT NULL,
        PRIMARY KEY (board, id));
    CREATE TABLE scores (
        board TEXT NOT NULL REFERENCES leaderboards(id), version TEXT NOT NULL,
        player_id TEXT NOT NULL REFERENCES players(id),
        score DOUBLE PRECISION NOT NULL, key DOUBLE PRECISION NOT NULL, nseq BIGINT NOT NULL, metadata TEXT,
        updated TEXT NOT NULL, PRIMARY KEY (board, version, player_id));
    CREATE INDEX scores_order ON scores (board, version, key, nseq);
    CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    CREATE SEQUENCE arrival;
    )",
    // Tokens kept hashed; the ones handed out before keep signing in.
    R"(
    CREATE TABLE session_keys (hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id));
    INSERT INTO session_keys (hash, player_id)
        SELECT encode(sha256(convert_to(token, 'UTF8')), 'hex'), player_id FROM sessions;
    DROP TABLE sessions;
    )",
    // Rows counted by bucket of keys, so ranks need not count the rows above.
    R"(
    CREATE FUNCTION services_key_bucket(key DOUBLE PRECISION) RETURNS BIGINT LANGUAGE SQL IMMUTABLE AS $$
        SELECT (CASE WHEN b < 0 THEN b # 9223372036854775807 ELSE b END) >> 44
        FROM (SELECT ('x' || encode(float8send(CASE WHEN key = 0 THEN 0::float8 ELSE key END), 'hex'))::bit(64)::bigint
              AS b) bits
    $$;
    CREATE TABLE score_buckets (
        board TEXT NOT NULL, version TEXT NOT NULL, bucket BIGINT NOT NULL, rows BIGINT NOT NULL,
        PRIMARY KEY (board, version, bucket));
    INSERT INTO score_buckets (board, version, bucket, rows)
        SELECT board, version, services_key_bucket(key), COUNT(*) FROM scores GROUP BY 1, 2, 3;
    )",
    // The ad network's state, shared by every process.
    R"(
    CREATE TABLE ad_games (game TEXT PRIMARY KEY, test_mode INTEGER NOT NULL);
    CREATE TABLE ad_loads (id BIGSERIAL PRIMARY KEY, game TEXT NOT NULL, unit TEXT NOT NULL);
    CREATE INDEX ad_loads_unit ON ad_loads (game, unit, id);
    CREATE TABLE ad_banners (
        game TEXT PRIMARY KEY, unit TEXT NOT NULL, loaded INTEGER NOT NULL, shown INTEGER NOT NULL,
        position INTEGER NOT NULL);
    )",
};

// The check, the missing steps and the new version number share one transaction. PostgreSQL rolls
// back table changes as well, so a step that fails leaves the database at the version it had.
// Nothing is in ranks_ yet, so the rollback hook is empty.
void ServicesStore::Migrate(SqlConnection& db) {
    Transaction t(db, [] {});
    // One process at a time: two starting together must not both migrate.
    db.Exec("SELECT pg_advisory_xact_lock(" + std::to_string(kApplicationId) + ")");
    // -1 stands for a database without a services_schema table, which is different from 0: there
    // the table exists, but no step has been taken.
    std::int64_t version = -1;
    {
        Query q(
            Prepare("SELECT count(*) FROM information_schema.tables "
                    "WHERE table_schema = current_schema() AND table_name = 'services_schema'"));
        q.Step();
        if (q.Int(0) == 1) {
            Query v(Prepare("SELECT version FROM services_schema"));
            version = v.Step() ? v.Int(0) : 0;
        }
    }
    if (version < 0) {
        // No record of ours: only an empty database is taken.
        Query q(Prepare("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()"));
        if (q.Step()) {
            throw DatabaseError("not a services database (it holds a table \"" + q.Text(0).substr(0, 64) + "\")");
        }
        db.Exec("CREATE TABLE services_schema (version INTEGER NOT NULL); INSERT INTO services_schema VALUES (0)");
        version = 0;
    }
    constexpr auto kSteps = static_cast<std::int64_t>(std::size(kPostgresMigrations));
    if (version > kSteps)
        throw DatabaseError("the database was made by a newer server (schema " + std::to_string(version) + ")");
    // The version is also the index of the next step. A database at version 2, with four steps
    // known, runs entries 2 and 3 and is then recorded as 4, so reordering or removing a step
    // would make existing databases skip or repeat one.
    for (; version < kSteps; ++version) db.Exec(kPostgresMigrations[version]);
    db.Exec("UPDATE services_schema SET version = " + std::to_string(kSteps));
    t.Commit();
}

void ServicesStore::CreateSchema() {
    // Fixed schema text only; nothing from a request ever reaches Exec.
    std::string schema = "BEGIN; PRAGMA application_id = " + std::to_string(kApplicationId) + ";" + R"(
        CREATE TABLE IF NOT EXISTS players (
            id TEXT PRIMARY KEY, name TEXT, tag INTEGER NOT NULL, created TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS session_keys (
            hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id));
        CREATE TABLE IF NOT EXISTS leaderboards (
            id TEXT PRIMARY KEY, name TEXT NOT NULL, descending INTEGER NOT NULL, keep_best INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS versions (
            board TEXT NOT NULL REFERENCES leaderboards(id), id TEXT NOT NULL, seq INTEGER NOT NULL,
            PRIMARY KEY (board, id));
        CREATE TABLE IF NOT EXISTS scores (
            board TEXT NOT NULL REFERENCES leaderboards(id), version TEXT NOT NULL,
            player_id TEXT NOT NULL REFERENCES players(id),
            score REAL NOT NULL, key REAL NOT NULL, nseq INTEGER NOT NULL, metadata TEXT, updated TEXT NOT NULL,
            PRIMARY KEY (board, version, player_id)) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS scores_order ON scores (board, version, key, nseq);
        CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS arrival (value INTEGER NOT NULL);
        INSERT INTO arrival (value) SELECT MAX(COALESCE((SELECT MAX(-nseq) FROM scores), 0),
                                               COALESCE((SELECT MAX(seq) FROM versions), 0))
            WHERE NOT EXISTS (SELECT 1 FROM arrival);
        CREATE TABLE IF NOT EXISTS ad_games (game TEXT PRIMARY KEY, test_mode INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS ad_loads (
            id INTEGER PRIMARY KEY AUTOINCREMENT, game TEXT NOT NULL, unit TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS ad_loads_unit ON ad_loads (game, unit, id);
        CREATE TABLE IF NOT EXISTS ad_banners (
            game TEXT PRIMARY KEY, unit TEXT NOT NULL, loaded INTEGER NOT NULL, shown INTEGER NOT NULL,
            position INTEGER NOT NULL);
        COMMIT;
    )";
    // The script begins and commits a transaction of its own, so it must not run inside a
    // Transaction. IF NOT EXISTS lets it run on every start. An empty arrival table starts from
    // the highest number in use: with a lowest nseq of -7 and a highest seq of 9 it starts at 9,
    // and NextSeq then gives 10.
    t_lease->Connection().Exec(schema);
    // A file from before tokens were hashed: its sessions move over hashed.
    bool plainSessions = false;
    {
        Query q(Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'sessions'"));
        plainSessions = q.Step();
    }
    if (!plainSessions) return;
    Transaction t = Begin();
    // Collected first, so that the SELECT is finished and reset before the table is dropped;
    // SQLite refuses to drop a table that a statement is still reading.
    std::vector<std::pair<std::string, std::string>> sessions;
    {
        Query q(Prepare("SELECT token, player_id FROM sessions"));
        while (q.Step()) sessions.emplace_back(q.Text(0), q.Text(1));
    }
    for (const auto& [token, player] : sessions) {
        Query q(Prepare("INSERT INTO session_keys (hash, player_id) VALUES (?1, ?2) ON CONFLICT DO NOTHING"));
        q.Bind(1, TokenHash(token)).Bind(2, player).Run();
    }
    t_lease->Connection().Exec("DROP TABLE sessions");
    // The hashed copies and the drop are committed together. After a failure midway the old table
    // is still there, and the next start moves it again.
    t.Commit();
}

// Keeps the low 8 bits of each draw and writes them as two hex digits, 0xA7 as "a7", so the text
// is twice as long as the byte count: 32 bytes give 64 characters.
std::string ServicesStore::NewToken(int bytes) {
    static const char* kHex = "0123456789abcdef";
    std::random_device device;
    std::string token;
    token.reserve(static_cast<std::size_t>(bytes) * 2);
    for (int i = 0; i < bytes; ++i) {
        unsigned value = device() & 0xFFu;
        token.push_back(kHex[value >> 4]);
        token.push_back(kHex[value & 0xF]);
    }
    return token;
}

// Padded to four digits, so 42 becomes "#0042" and 12345 would become "#2345". The tags drawn in
// this class run from 0 to 9999, which takes 6 of the 8 bytes with the closing zero.
std::string ServicesStore::TagSuffix(std::int64_t tag) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "#%04d", static_cast<int>(tag % 10000));
    return suffix;
}

// Eight first words and eight second ones make 64 names, so repeats are common; the callers add
// the player's tag to tell them apart.
std::string ServicesStore::GeneratedName() {
    static const std::array<const char*, 8> kFirst = {"Brave", "Quiet", "Swift",  "Lucky",
                                                      "Misty", "Bold",  "Clever", "Gentle"};
    static const std::array<const char*, 8> kSecond = {"Owl",  "Fox",   "Wisp",  "Lantern",
                                                       "Moth", "Raven", "Otter", "Comet"};
    std::string name = kFirst[Random() % kFirst.size()];
    name += kSecond[Random() % kSecond.size()];
    return name;
}

// Opens no transaction, so that SignInAnonymously can store the player and the session as one. The
// id is "p" and 20 hex digits.
std::string ServicesStore::CreatePlayerLocked(const std::string& name) {
    std::string id = "p" + NewToken(10);
    Query q(
        Prepare("INSERT INTO players (id, name, tag, created) "
                "VALUES (?1, ?2, ?3, ?4)"));
    q.Bind(1, id);
    // The tag is stored even for a player without a name, so the name chosen or made up later gets
    // its suffix from the same number. A missing name is kept as NULL, which PlayerName and
    // AddScore take to mean that none was set.
    std::int64_t tag = static_cast<std::int64_t>(Random() % 10000);
    if (name.empty()) {
        q.BindNull(2);
    } else {
        q.Bind(2, name + TagSuffix(tag));
    }
    q.Bind(3, tag).Bind(4, NowText());
    q.Run();
    return id;
}

std::string ServicesStore::CreatePlayer(const std::string& name) {
    Lease lease(*this);
    return CreatePlayerLocked(name);
}

// A token that matches no session is no error: the caller gets a new player and a new token, with
// created set, just as without a token. The plain token goes back in the result, while the table
// gets its hash.
SignInResult ServicesStore::SignInAnonymously(const std::string& presentedToken) {
    Lease lease(*this);
    if (!presentedToken.empty()) {
        Query q(Prepare("SELECT player_id FROM session_keys WHERE hash = ?1"));
        q.Bind(1, TokenHash(presentedToken));
        if (q.Step()) return SignInResult{q.Text(0), presentedToken, false};
    }
    // The player goes in before the session that refers to it, and both commit together, so a
    // failure leaves no player that nobody can sign in as.
    Transaction t = Begin();
    SignInResult result;
    result.playerId = CreatePlayerLocked("");
    result.sessionToken = NewToken(32);
    result.created = true;
    Query q(Prepare("INSERT INTO session_keys (hash, player_id) VALUES (?1, ?2)"));
    q.Bind(1, TokenHash(result.sessionToken)).Bind(2, result.playerId).Run();
    t.Commit();
    return result;
}

std::optional<std::string> ServicesStore::PlayerForToken(const std::string& token) {
    Lease lease(*this);
    Query q(Prepare("SELECT player_id FROM session_keys WHERE hash = ?1"));
    q.Bind(1, TokenHash(token));
    if (q.Step()) return q.Text(0);
    return std::nullopt;
}

// Gives nothing both for an unknown player and, when generate is false, for a player without a
// name, so callers cannot tell the two apart. A made-up name is stored before it is returned, and
// later calls give the same one.
std::optional<std::string> ServicesStore::PlayerName(const std::string& playerId, bool generate) {
    Lease lease(*this);
    std::int64_t tag = 0;
    {
        Query q(Prepare("SELECT name, tag FROM players WHERE id = ?1"));
        q.Bind(1, playerId);
        if (!q.Step()) return std::nullopt;
        if (!q.IsNull(0)) return q.Text(0);
        tag = q.Int(1);
    }
    if (!generate) return std::nullopt;
    std::string name = GeneratedName() + TagSuffix(tag);
    Query q(Prepare("UPDATE players SET name = ?2 WHERE id = ?1"));
    q.Bind(1, playerId).Bind(2, name).Run();
    return name;
}

// Replaces the name but keeps the tag: a player with tag 42 who picks "Fox" is stored as
// "Fox#0042", and that full text is what the caller gets back. The name itself is not checked
// here.
std::string ServicesStore::SetPlayerName(const std::string& playerId, const std::string& name) {
    Lease lease(*this);
    std::int64_t tag = 0;
    {
        Query q(Prepare("SELECT tag FROM players WHERE id = ?1"));
        q.Bind(1, playerId);
        if (!q.Step()) throw ServicesError("no such player");
        tag = q.Int(0);
    }
    std::string stored = name + TagSuffix(tag);
    Query q(Prepare("UPDATE players SET name = ?2 WHERE id = ?1"));
    q.Bind(1, playerId).Bind(2, stored).Run();
    return stored;
}

bool ServicesStore::HasLeaderboard(const std::string& leaderboardId) {
    Lease lease(*this);
    Query q(Prepare("SELECT 1 FROM leaderboards WHERE id = ?1"));
    q.Bind(1, leaderboardId);
    return q.Step();
}

// Scores have no foreign key to versions, so reading an unknown version gives an empty board and
// not an error. This call is what tells the two apart.
bool ServicesStore::HasVersion(const std::string& leaderboardId, const std::string& versionId) {
    Lease lease(*this);
    Query q(Prepare("SELECT 1 FROM versions WHERE board = ?1 AND id = ?2"));
    q.Bind(1, leaderboardId).Bind(2, versionId);
    return q.Step();
}

std::optional<ScoreEntry> ServicesStore::EntryLocked(const std::string& board, const std::string& version,
                                                     const std::string& player) {
    // Static, so the text is built once and the pointer given to Prepare stays valid for the life
    // of the program.
    static const std::string kSql = kSelectEntries + "WHERE s.board = ?1 AND s.version = ?2 AND s.player_id = ?3";
    Query q(Prepare(kSql.c_str()));
    q.Bind(1, board).Bind(2, version).Bind(3, player);
    if (!q.Step()) return std::nullopt;
    ScoreEntry entry = ReadEntry(q, 0);
    // The rank depends on the row's key and nseq, columns 5 and 6, so it can only be filled in
    // once the row is read. q has to stay on its row until then.
    entry.rank = RankLocked(board, version, q.Real(5), q.Int(6));
    return entry;
}

// Writes the row even if the new score is worse; keeping the best is decided by AddScore. Call it
// inside a Transaction, because the arrival number, the row and the bucket counts must be stored
// or undone together.
void ServicesStore::InsertScoreLocked(const std::string& board, const std::string& version, const std::string& player,
                                      double score, bool descending, const std::string& metadata) {
    // The old position is read before the upsert overwrites it. Both ways of ranking need it
    // below, to take the player out of the old place.
    std::optional<RankKey> previous;
    {
        Query old(Prepare("SELECT key, nseq FROM scores WHERE board = ?1 AND version = ?2 AND player_id = ?3"));
        old.Bind(1, board).Bind(2, version).Bind(3, player);
        if (old.Step()) previous.emplace(old.Real(0), old.Int(1));
    }
    // Makes the bigger key the better one on both kinds of board: where low scores win, 25 gets
    // the key -25 and beats 30 with -30.
    double key = descending ? score : -score;
    if (key == 0) key = 0;  // no -0: it would sort as +0 but bucket apart
    // Two players reaching 100 as arrivals 8 and 9 get (100, -8) and (100, -9); the first pair is
    // the greater and ranks higher.
    RankKey now(key, -NextSeq());
    Query q(
        Prepare("INSERT INTO scores (board, version, player_id, score, key, nseq, metadata, updated) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
                "ON CONFLICT (board, version, player_id) DO UPDATE SET score = excluded.score, "
                "key = excluded.key, nseq = excluded.nseq, metadata = excluded.metadata, "
                "updated = excluded.updated"));
    q.Bind(1, board).Bind(2, version).Bind(3, player).Bind(4, score).Bind(5, now.first).Bind(6, now.second);
    q.Bind(8, NowText());
    if (metadata.empty()) {
        q.BindNull(7);
    } else {
        q.Bind(7, metadata);
    }
    q.Run();
    if (postgres_) {
        std::int64_t to = KeyBucket(now.first);
        std::optional<std::int64_t> from;
        if (previous) from = KeyBucket(previous->first);
        // Within one bucket the count stays the same, and the order inside it is read from scores
        // itself. A first score has no old bucket, so from is empty and never equals to.
        if (from == to) return;
        // Lower bucket first, so two writers never wait on each other's.
        if (from && *from < to) AddToBucketLocked(board, version, *from, -1);
        // Moving from bucket 10 to 12 takes 1 from 10 and then adds 1 to 12; moving from 12 to 10
        // adds 1 to 10 and then takes 1 from 12. Either way bucket 10 is locked first.
        AddToBucketLocked(board, version, to, 1);
        if (from && *from > to) AddToBucketLocked(board, version, *from, -1);
        return;
    }
    // Keep a cached order in step; one not cached yet is read whole when first needed.
    auto cached = ranks_.find(std::make_pair(board, version));
    if (cached == ranks_.end()) return;
    // The old pair has to go, or the player would be counted twice and everyone below would rank
    // one place too low.
    if (previous) cached->second.erase(*previous);
    cached->second.insert(now);
}

// The rows may be negative. The first score in a bucket creates its line, and a count that falls
// to 0 stays as a line of 0, which adds nothing to the sum in RankLocked.
void ServicesStore::AddToBucketLocked(const std::string& board, const std::string& version, std::int64_t bucket,
                                      std::int64_t rows) {
    Query q(
        Prepare("INSERT INTO score_buckets (board, version, bucket, rows) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (board, version, bucket) DO UPDATE SET rows = score_buckets.rows + excluded.rows"));
    q.Bind(1, board).Bind(2, version).Bind(3, bucket).Bind(4, rows).Run();
}

// Returns the player's entry as it stands after the call: when the board keeps the best and the
// score is no better, that is the earlier entry, not the one sent.
ScoreEntry ServicesStore::AddScore(const std::string& leaderboardId, const std::string& playerId, double score,
                                   const std::string& metadataJson) {
    Lease lease(*this);
    bool descending = true;
    bool keepBest = true;
    {
        Query q(Prepare("SELECT descending, keep_best FROM leaderboards WHERE id = ?1"));
        q.Bind(1, leaderboardId);
        if (!q.Step()) throw ServicesError("no such leaderboard");
        descending = q.Int(0) != 0;
        keepBest = q.Int(1) != 0;
    }
    // Opened before the name is made up, so a failure further down takes the name back along with
    // the score.
    Transaction t = Begin();
    {
        // Rows always show a name: a player who never chose one gets one made up.
        Query q(Prepare("SELECT CASE WHEN name IS NULL THEN 1 ELSE 0 END, tag FROM players WHERE id = ?1"));
        q.Bind(1, playerId);
        if (!q.Step()) throw ServicesError("no such player");
        if (q.Int(0) != 0) {
            std::int64_t tag = q.Int(1);
            Query u(Prepare("UPDATE players SET name = ?2 WHERE id = ?1"));
            u.Bind(1, playerId).Bind(2, GeneratedName() + TagSuffix(tag)).Run();
        }
    }
    bool write = true;
    if (keepBest) {
        Query q(Prepare("SELECT key FROM scores WHERE board = ?1 AND version = ?2 AND player_id = ?3"));
        q.Bind(1, leaderboardId).Bind(2, std::string(kLiveVersion)).Bind(3, playerId);
        // Has to be strictly better. A second 100 leaves the row alone, and with it the earlier
        // nseq that ranks this player ahead of others who reached 100 later. Without a row yet,
        // write stays true.
        if (q.Step()) write = (descending ? score : -score) > q.Real(0);
    }
    if (write) InsertScoreLocked(leaderboardId, kLiveVersion, playerId, score, descending, metadataJson);
    // Read inside the transaction, so the rank takes in the row just written. A row exists in
    // either case, written now or kept because it was as good or better, so the entry can be
    // dereferenced.
    auto entry = EntryLocked(leaderboardId, kLiveVersion, playerId);
    t.Commit();
    return *entry;
}

std::optional<ScoreEntry> ServicesStore::PlayerScore(const std::string& leaderboardId, const std::string& versionId,
                                                     const std::string& playerId) {
    Lease lease(*this);
    return EntryLocked(leaderboardId, versionId, playerId);
}

// Gives the player with up to limit neighbours on each side, best first, so at most 2 * limit + 1
// rows and fewer near either end of the board. Without a score of the player there is no range,
// which differs from an empty one.
std::optional<std::vector<ScoreEntry>> ServicesStore::PlayerRange(const std::string& leaderboardId,
                                                                  const std::string& versionId,
                                                                  const std::string& playerId, int limit) {
    Lease lease(*this);
    auto self = EntryLocked(leaderboardId, versionId, playerId);
    if (!self) return std::nullopt;
    double key = 0.0;
    std::int64_t nseq = 0;
    {
        // The place of the player's row is needed to compare against, and ReadEntry does not put
        // the key and nseq into the entry.
        Query q(Prepare("SELECT key, nseq FROM scores WHERE board = ?1 AND version = ?2 AND player_id = ?3"));
        q.Bind(1, leaderboardId).Bind(2, versionId).Bind(3, playerId);
        q.Step();
        key = q.Real(0);
        nseq = q.Int(1);
    }
    // Read from the player upwards, because LIMIT must keep the nearest rows and not the top of
    // the board. With the player at rank 5 and a limit of 2, the rows come as ranks 4 and 3.
    std::vector<ScoreEntry> above;
    {
        static const std::string kSql = kSelectEntries +
                                        "WHERE s.board = ?1 AND s.version = ?2 AND (s.key, s.nseq) > (?3, ?4) "
                                        "ORDER BY s.key ASC, s.nseq ASC LIMIT ?5";
        Query q(Prepare(kSql.c_str()));
        q.Bind(1, leaderboardId).Bind(2, versionId).Bind(3, key).Bind(4, nseq).Bind(5, std::int64_t{limit});
        std::int64_t rank = self->rank;
        while (q.Step()) above.push_back(ReadEntry(q, --rank));
    }
    // Turned round to best first: ranks 3 and 4, then the player's 5, and the query below adds 6
    // and 7.
    std::vector<ScoreEntry> rows(above.rbegin(), above.rend());
    rows.push_back(*self);
    static const std::string kBelow = kSelectEntries +
                                      "WHERE s.board = ?1 AND s.version = ?2 AND (s.key, s.nseq) < (?3, ?4) "
                                      "ORDER BY s.key DESC, s.nseq DESC LIMIT ?5";
    Query q(Prepare(kBelow.c_str()));
    q.Bind(1, leaderboardId).Bind(2, versionId).Bind(3, key).Bind(4, nseq).Bind(5, std::int64_t{limit});
    std::int64_t rank = self->rank;
    while (q.Step()) rows.push_back(ReadEntry(q, ++rank));
    return rows;
}

ScorePage ServicesStore::Scores(const std::string& leaderboardId, const std::string& versionId, std::int64_t offset,
                                std::int64_t limit) {
    Lease lease(*this);
    ScorePage page;
    page.offset = offset;
    page.limit = limit;
    {
        // The total covers the whole board version, not the page, so an offset past the end gives
        // no rows but still the real total.
        Query q(Prepare("SELECT COUNT(*) FROM scores WHERE board = ?1 AND version = ?2"));
        q.Bind(1, leaderboardId).Bind(2, versionId);
        if (q.Step()) page.total = q.Int(0);
    }
    static const std::string kSql = kSelectEntries +
                                    "WHERE s.board = ?1 AND s.version = ?2 "
                                    "ORDER BY s.key DESC, s.nseq DESC LIMIT ?3 OFFSET ?4";
    Query q(Prepare(kSql.c_str()));
    q.Bind(1, leaderboardId).Bind(2, versionId).Bind(3, limit).Bind(4, offset);
    // Ranks start at 0 and rows come in rank order, so the offset is the first row's rank: a page
    // at offset 20 starts with rank 20, the twenty-first best.
    std::int64_t rank = offset;
    while (q.Step()) page.results.push_back(ReadEntry(q, rank++));
    return page;
}

// Ids without a score are added to notFound in the order given, after anything the caller already
// had in it. An id listed twice gives two rows, or is reported missing twice.
std::vector<ScoreEntry> ServicesStore::ScoresOfPlayers(const std::string& leaderboardId, const std::string& versionId,
                                                       const std::vector<std::string>& playerIds,
                                                       std::vector<std::string>& notFound) {
    Lease lease(*this);
    std::vector<ScoreEntry> rows;
    for (const auto& id : playerIds) {
        if (auto entry = EntryLocked(leaderboardId, versionId, id)) {
            rows.push_back(std::move(*entry));
        } else {
            notFound.push_back(id);
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.rank < b.rank; });
    return rows;
}

// Newest first by seq, the number drawn when the version was archived or seeded, so the ids
// themselves need not sort by age.
std::vector<std::string> ServicesStore::Versions(const std::string& leaderboardId) {
    Lease lease(*this);
    Query q(Prepare("SELECT id FROM versions WHERE board = ?1 ORDER BY seq DESC"));
    q.Bind(1, leaderboardId);
    std::vector<std::string> ids;
    while (q.Step()) ids.push_back(q.Text(0));
    return ids;
}

// Archives a board by giving its live scores the new version's id; the rows stay in the same table
// with their keys and order, and the live board is left empty.
void ServicesStore::ArchiveVersion(const std::string& leaderboardId, const std::string& versionId) {
    Lease lease(*this);
    Transaction t = Begin();
    Query v(Prepare("INSERT INTO versions (board, id, seq) VALUES (?1, ?2, ?3)"));
    // An id the board already has breaks the primary key, so the call throws before a score has
    // moved.
    v.Bind(1, leaderboardId).Bind(2, versionId).Bind(3, NextSeq()).Run();
    Query m(Prepare("UPDATE scores SET version = ?2 WHERE board = ?1 AND version = ''"));
    m.Bind(1, leaderboardId).Bind(2, versionId).Run();
    // The counts carry a version too and must move with their scores. Left behind, they would push
    // down the ranks on the live board and be missing from the archived one.
    if (postgres_) {
        Query b(Prepare("UPDATE score_buckets SET version = ?2 WHERE board = ?1 AND version = ''"));
        b.Bind(1, leaderboardId).Bind(2, versionId).Run();
    }
    t.Commit();
    // Both orders are out of date now and are read again when next needed. If the commit throws
    // instead, the rollback clears the whole cache.
    ranks_.erase(std::make_pair(leaderboardId, std::string(kLiveVersion)));
    ranks_.erase(std::make_pair(leaderboardId, versionId));
}

nlohmann::json ServicesStore::Settings() {
    Lease lease(*this);
    Query q(Prepare("SELECT key, value FROM settings ORDER BY key"));
    nlohmann::json settings = nlohmann::json::object();
    while (q.Step()) {
        // The last argument turns parse exceptions off, so a value that is not JSON comes back as
        // discarded and only that setting is left out of the answer.
        auto value = nlohmann::json::parse(q.Text(1), nullptr, false);
        if (!value.is_discarded()) settings[q.Text(0)] = std::move(value);
    }
    return settings;
}

// Can be repeated: a second call for the same game changes its test mode and adds no row.
void ServicesStore::InitializeAdGame(const std::string& gameId, bool testMode) {
    Lease lease(*this);
    Query q(
        Prepare("INSERT INTO ad_games (game, test_mode) VALUES (?1, ?2) "
                "ON CONFLICT (game) DO UPDATE SET test_mode = excluded.test_mode"));
    q.Bind(1, gameId).Bind(2, std::int64_t{testMode ? 1 : 0}).Run();
}

bool ServicesStore::AdGameInitialized(const std::string& gameId) {
    Lease lease(*this);
    Query q(Prepare("SELECT 1 FROM ad_games WHERE game = ?1"));
    q.Bind(1, gameId);
    return q.Step();
}

// Stores a new load and keeps just the newest ones of the unit. The insert and the clean-up commit
// together, so the limit also holds when several processes share the database and each cleans up
// after its own load.
std::int64_t ServicesStore::LoadAd(const std::string& gameId, const std::string& unitId, std::int64_t keep) {
    Lease lease(*this);
    Transaction t = Begin();
    std::int64_t ad = 0;
    {
        // The numbers only grow (AUTOINCREMENT, a sequence): a shown ad's
        // number never comes back.
        Query q(Prepare("INSERT INTO ad_loads (game, unit) VALUES (?1, ?2) RETURNING id"));
        q.Bind(1, gameId).Bind(2, unitId);
        q.Step();
        ad = q.Int(0);
    }
    {
        Query q(
            Prepare("DELETE FROM ad_loads WHERE game = ?1 AND unit = ?2 AND id <= "
                    "(SELECT id FROM ad_loads WHERE game = ?1 AND unit = ?2 ORDER BY id DESC LIMIT 1 OFFSET ?3)"));
        // OFFSET skips the newest loads that may stay and finds the first one too many. With keep
        // 2 and the ids 3, 5 and 8 it finds 3, and everything up to 3 is deleted. With too few
        // rows it finds nothing and deletes nothing. A keep below 1 counts as 1, so the load just
        // made survives.
        q.Bind(1, gameId).Bind(2, unitId).Bind(3, std::max<std::int64_t>(keep, 1)).Run();
    }
    t.Commit();
    return ad;
}

// The delete is the test: a row comes back only to the call that removed it, so of two callers
// taking the same ad one gets true. The game and unit must match as well, so an id loaded for
// another unit is not taken.
bool ServicesStore::TakeAd(const std::string& gameId, const std::string& unitId, std::int64_t ad) {
    Lease lease(*this);
    Query q(Prepare("DELETE FROM ad_loads WHERE game = ?1 AND unit = ?2 AND id = ?3 RETURNING id"));
    q.Bind(1, gameId).Bind(2, unitId).Bind(3, ad);
    bool taken = q.Step();
    q.Run();
    return taken;
}

// Reads the banner, lets change edit it and stores the result in one transaction, so two calls for
// the same game cannot overwrite each other's edit. If change throws, everything is rolled back.
// The connection is held while change runs, and on SQLite it is the only one, so keep change
// short.
ServicesStore::AdBanner ServicesStore::ChangeAdBanner(const std::string& gameId,
                                                      const std::function<bool(AdBanner&)>& change) {
    Lease lease(*this);
    Transaction t = Begin();
    AdBanner banner;
    {
        // A write first, so that on PostgreSQL the row is locked until the
        // change is stored (SQLite's write transaction holds the file).
        Query q(
            Prepare("INSERT INTO ad_banners (game, unit, loaded, shown, position) VALUES (?1, '', 0, 0, 4) "
                    "ON CONFLICT (game) DO UPDATE SET game = excluded.game RETURNING unit, loaded, shown, position"));
        q.Bind(1, gameId);
        q.Step();
        banner.unitId = q.Text(0);
        banner.loaded = q.Int(1) != 0;
        banner.shown = q.Int(2) != 0;
        banner.position = q.Int(3);
        q.Run();
    }
    // When change returns false the edit is not stored, though the returned banner still shows it.
    // The commit below is needed even then, to keep the row that the insert made for a new game.
    if (change(banner)) {
        Query q(Prepare("UPDATE ad_banners SET unit = ?2, loaded = ?3, shown = ?4, position = ?5 WHERE game = ?1"));
        q.Bind(1, gameId)
            .Bind(2, banner.unitId)
            .Bind(3, std::int64_t{banner.loaded ? 1 : 0})
            .Bind(4, std::int64_t{banner.shown ? 1 : 0})
            .Bind(5, banner.position)
            .Run();
    }
    t.Commit();
    return banner;
}

namespace {

// The fallback covers only an absent key. A value of the wrong type throws even for an optional
// one, and the where text tells the seed's writer which entry is meant.
std::string SeedText(const nlohmann::json& object, const char* key, const std::string& where, bool required,
                     const std::string& fallback = {}) {
    if (!object.contains(key)) {
        if (required) throw ServicesError(where + ": \"" + key + "\" is missing");
        return fallback;
    }
    if (!object.at(key).is_string()) throw ServicesError(where + ": \"" + key + "\" must be a text");
    return object.at(key).get<std::string>();
}

}  // namespace

// Can run again on a database it has seeded before: boards are updated, settings are replaced as a
// whole, and versions, players and scores already there are kept. It is all one transaction, so a
// mistake in the last entry leaves nothing of the seed behind.
void ServicesStore::ApplySeed(const nlohmann::json& seed) {
    if (!seed.is_object()) throw ServicesError("seed: must be an object");
    // A misspelt member stops the start instead of being ignored. "ads" is let through but not
    // read here; the server hands that part to the ad network.
    for (const auto& [key, value] : seed.items()) {
        if (key != "leaderboards" && key != "settings" && key != "ads" && key != "comment") {
            throw ServicesError("seed: unknown member \"" + key + "\"");
        }
    }
    Lease lease(*this);
    Transaction t = Begin();
    auto seedRows = [&](const nlohmann::json& rows, const std::string& board, const std::string& version,
                        bool descending, const std::string& where) {
        if (!rows.is_array()) throw ServicesError(where + ": \"scores\" must be an array");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            std::string at = where + " score " + std::to_string(i);
            if (!row.is_object()) throw ServicesError(at + ": must be an object");
            std::string player = SeedText(row, "playerId", at, true);
            if (!Validation::IsValidId(player)) throw ServicesError(at + ": bad \"playerId\"");
            std::string name = SeedText(row, "playerName", at, true);
            if (auto reason = Validation::CheckName(name)) throw ServicesError(at + ": " + *reason);
            // The type is tested before get, which throws the JSON library's own exception on a
            // text; this way the message names the row.
            if (!row.contains("score") || !row.at("score").is_number() ||
                !std::isfinite(row.at("score").get<double>())) {
                throw ServicesError(at + ": \"score\" must be a finite number");
            }
            std::string metadata;
            if (row.contains("metadata")) {
                const auto& m = row.at("metadata");
                if (!m.is_object()) throw ServicesError(at + ": \"metadata\" must be an object of texts");
                for (const auto& [k, v] : m.items()) {
                    if (!v.is_string()) throw ServicesError(at + ": metadata \"" + k + "\" must be a text");
                }
                metadata = m.dump();
            }
            {
                Query p(
                    Prepare("INSERT INTO players (id, name, tag, created) "
                            "VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING"));
                std::int64_t tag = static_cast<std::int64_t>(Random() % 10000);
                // A player already in the table keeps both name and tag, so the seed does not undo
                // a rename, and the tag drawn here goes unused.
                p.Bind(1, player).Bind(2, name + TagSuffix(tag)).Bind(3, tag).Bind(4, NowText()).Run();
            }
            Query exists(Prepare("SELECT 1 FROM scores WHERE board = ?1 AND version = ?2 AND player_id = ?3"));
            exists.Bind(1, board).Bind(2, version).Bind(3, player);
            if (exists.Step()) continue;  // seeded before; play may have changed it since
            InsertScoreLocked(board, version, player, row.at("score").get<double>(), descending, metadata);
        }
    };

    if (seed.contains("leaderboards")) {
        const auto& boards = seed.at("leaderboards");
        if (!boards.is_array()) throw ServicesError("seed: \"leaderboards\" must be an array");
        for (std::size_t b = 0; b < boards.size(); ++b) {
            const auto& board = boards[b];
            std::string where = "seed leaderboard " + std::to_string(b);
            if (!board.is_object()) throw ServicesError(where + ": must be an object");
            std::string id = SeedText(board, "id", where, true);
            if (!Validation::IsValidId(id)) throw ServicesError(where + ": bad \"id\" \"" + id + "\"");
            where = "seed leaderboard \"" + id + "\"";
            std::string name = SeedText(board, "name", where, false, id);
            std::string order = SeedText(board, "order", where, false, "descending");
            if (order != "descending" && order != "ascending") {
                throw ServicesError(where + ": \"order\" must be \"descending\" or \"ascending\"");
            }
            std::string keep = SeedText(board, "keep", where, false, "best");
            if (keep != "best" && keep != "latest")
                throw ServicesError(where + ": \"keep\" must be \"best\" or \"latest\"");
            bool descending = order == "descending";
            {
                // Written before the board's versions and scores, whose foreign keys refer to it.
                Query q(
                    Prepare("INSERT INTO leaderboards (id, name, descending, keep_best) VALUES (?1, ?2, ?3, ?4) "
                            "ON CONFLICT (id) DO UPDATE SET name = excluded.name, "
                            "descending = excluded.descending, keep_best = excluded.keep_best"));
                q.Bind(1, id)
                    .Bind(2, name)
                    .Bind(3, std::int64_t{descending})
                    .Bind(4, std::int64_t{keep == "best"})
                    .Run();
            }
            if (board.contains("versions")) {
                const auto& versions = board.at("versions");
                if (!versions.is_array()) throw ServicesError(where + ": \"versions\" must be an array");
                for (std::size_t v = 0; v < versions.size(); ++v) {
                    const auto& version = versions[v];
                    std::string at = where + " version " + std::to_string(v);
                    if (!version.is_object()) throw ServicesError(at + ": must be an object");
                    std::string vid = SeedText(version, "id", at, true);
                    if (!Validation::IsValidId(vid)) throw ServicesError(at + ": bad \"id\"");
                    Query q(
                        Prepare("INSERT INTO versions (board, id, seq) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING"));
                    // A number is drawn even for a version already there; the insert then does
                    // nothing and leaves a gap. On a first seed, versions later in the array get
                    // higher numbers, so Versions lists them first.
                    q.Bind(1, id).Bind(2, vid).Bind(3, NextSeq()).Run();
                    if (version.contains("scores")) seedRows(version.at("scores"), id, vid, descending, at);
                }
            }
            if (board.contains("scores")) seedRows(board.at("scores"), id, kLiveVersion, descending, where);
        }
    }

    if (seed.contains("settings")) {
        const auto& settings = seed.at("settings");
        if (!settings.is_object()) throw ServicesError("seed: \"settings\" must be an object");
        // Emptied first, so a setting taken out of the seed disappears from the table too. If an
        // entry below is refused, the rollback brings the old ones back.
        Query(Prepare("DELETE FROM settings")).Run();
        for (const auto& [key, value] : settings.items()) {
            if (key.empty() || key.size() > 128) throw ServicesError("seed setting \"" + key + "\": bad key");
            if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
                throw ServicesError("seed setting \"" + key +
                                    "\": must be a number, true/false or a text (write JSON values as text)");
            }
            Query q(Prepare("INSERT INTO settings (key, value) VALUES (?1, ?2)"));
            // Kept as JSON text so that the type survives: the boolean is stored as true and the
            // text as "true" with its quotes, and Settings parses each back to what it was.
            q.Bind(1, key).Bind(2, value.dump()).Run();
        }
    }
    t.Commit();
}

}  // namespace server

/*
 * Checks the PlayerPrefs key-value store from the outside: through its static calls, the log lines
 * it writes and the SQLite file it leaves behind. The fixture gives each test its own temporary
 * folder and closes the process-wide store afterwards. Situations that would spoil the test
 * process, such as a kill, a descriptor limit or dropped privileges, run in forked children that
 * report through their wait status or a pipe. The parent then reopens the same folder, or reads
 * the file over a separate SQLite connection, to see what was really saved. The store is closed
 * before a fork, so parent and child do not share a connection.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because the stream iterators meet the end at
// once. The big table test relies on this for folders that hold no store: before and after both
// read as empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held before, since an output stream opened this way truncates.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Builds an SQLite file by hand, for stores this code did not write.
void MakeDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ needs a function returning void, and on failure it leaves this helper, not the
    // test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lantern-prefs-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer itself, so the string must be writable, and
        // dir_ can be taken from it only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The store is static and would stay open into the next test. Closing comes first because
        // Close may still write held changes, which needs the folder to exist.
        PlayerPrefs::Close();
        fs::remove_all(dir_);
    }
    fs::path StoreFile() const { return dir_ / "prefs.sqlite3"; }

    // Runs `body` in a forked child with no store open in the parent, and
    // returns the child's wait status.
    int InChild(const std::function<void()>& body) {
        // An SQLite connection must not be carried across fork, so the parent lets go of its own
        // first. Callers have to open the store again after this returns.
        PlayerPrefs::Close();
        pid_t pid = fork();
        if (pid == 0) {
            body();
            // _exit skips static destructors and the rest of the test run, both of which the child
            // inherited as a copy and must not carry out a second time.
            _exit(0);
        }
        int status = 0;
        // The status is the raw wait value. Callers take it apart with WIFEXITED, WIFSIGNALED and
        // the related macros.
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }

    // Several tests delete and rebuild this folder between their cases, so it is not certain to
    // exist at a given moment.
    fs::path dir_;
};

TEST_F(PlayerPrefsTest, MissingKeysGiveTheCallersDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
    // A default other than zero shows that the caller's value comes back, not a fixed one.
    EXPECT_EQ(PlayerPrefs::GetInt("none", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("none"), "");
    EXPECT_EQ(PlayerPrefs::GetString("none", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::HasKey("none"));
}

TEST_F(PlayerPrefsTest, EachTypeReadsBackAndWrongTypeReadsGiveTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetInt("i", 42);
    PlayerPrefs::SetFloat("f", 0.75f);
    PlayerPrefs::SetString("s", "hello");
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "hello");

    // Reads do not convert between types: the stored int 42 gives -1.0 here, not 42.0. The
    // defaults differ from the stored values so that a conversion would show.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);

    // A key changes type when written with another setter.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "3");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that was not set must pass quietly and leave the others in place, which the
    // check on b confirms.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    // Closing drops the values in memory, so the checks after the reopen are answered from the
    // file.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));  // the delete reached the file
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));

    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndReopenExactly) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte and the tail behind it. The quotes and SQL text would break
    // a statement built by pasting the key in, and a key handled as a C string would end at the
    // zero byte.
    const std::string awkwardKey = "key with 'quotes'; DROP TABLE prefs; --\0tail"s;
    const std::string awkwardValue = "line\nbreak \xE2\x9C\x93 \0 nul"s;
    // The smallest positive float becomes zero under careless rounding or conversion, so it shows
    // whether the bits survive.
    const float tiny = std::numeric_limits<float>::denorm_min();
    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "nested" / "folder"));  // created when missing
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetFloat("third", 1.0f / 3.0f);
    PlayerPrefs::SetFloat("tiny", tiny);
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a real number into NULL, so this value comes back only if the
    // store deals with it specially.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString(awkwardKey, awkwardValue);
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("overwritten", 1);
    PlayerPrefs::SetInt("overwritten", 2);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("max"));  // closed: nothing held in memory

    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "nested" / "folder"));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), tiny);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, hence isnan in place of EXPECT_EQ. The default of 1.0 makes a
    // missing key fail the check.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString(awkwardKey), awkwardValue);
    // This is the awkward key cut off at its zero byte. Finding it would mean that the tail was
    // lost on the way.
    EXPECT_FALSE(PlayerPrefs::HasKey("key with 'quotes'; DROP TABLE prefs; --"));
    // GetString would give an empty string for a missing key too, so only HasKey can tell a stored
    // empty string from none.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetInt("overwritten"), 2);
}

TEST_F(PlayerPrefsTest, WithoutAStoreValuesLiveInMemoryAndNothingIsLogged) {
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("k", 5), 5);
    PlayerPrefs::SetInt("k", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 9);
    PlayerPrefs::DeleteAll();
    // Save has no file to write to here. It must neither log nor create one, as the last two
    // checks show.
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PlayerPrefsTest, AWriteThatReturnedSurvivesTheProcessDyingRightAfter) {
    struct Case {
        const char* name;
        bool sigkill;
    } cases[] = {{"_exit", false}, {"SIGKILL", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the folder keeps the first case's values from satisfying the second, and makes
        // the child's Open create it again.
        fs::remove_all(dir_);
        int status = InChild([&] {
            // Exit code 3 sets a failed Open apart from a normal end, since the parent expects 0
            // or a signal.
            if (!PlayerPrefs::Open(dir_)) _exit(3);
            PlayerPrefs::SetInt("coins", 1234);
            PlayerPrefs::SetFloat("volume", 0.25f);
            PlayerPrefs::SetString("name", "ada");
            // Set, delete and set again on one key: the file must reflect the order of the calls,
            // so grace has to win over both ada and the delete.
            PlayerPrefs::DeleteKey("name");
            PlayerPrefs::SetString("name", "grace");
            // SIGKILL cannot be caught, so no cleanup code runs. In this case the _exit below is
            // not reached.
            if (c.sigkill) kill(getpid(), SIGKILL);
            _exit(0);
        });
        if (c.sigkill) {
            // Confirms that the child died in the intended way. A child that stopped early would
            // make the checks on the file meaningless.
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // The child never closed: the writes are still in the WAL, not yet in the main file.
        EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3-wal"));

        // Opening the folder in the parent makes SQLite recover the committed writes from the WAL
        // the child left behind.
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1234);
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "grace");
        PlayerPrefs::Close();
    }
}

// What a fresh connection finds in the store file: "key=value;" per row, by key.
std::string FileContents(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string rows;
    // Read-only mode keeps this from creating a missing file. If the open or the query fails, the
    // result is an empty string, the same as for an empty table.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // With rows kept = 1 and gone = 2 this gives "gone=2;kept=1;". Joining with a NULL value
        // makes the whole text NULL, which the callback writes as the word NULL.
        sqlite3_exec(
            db, "SELECT key || '=' || value FROM prefs ORDER BY key",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += std::string(values[0] ? values[0] : "NULL") + ";";
                // Any value other than 0 would make sqlite3_exec stop after this row.
                return 0;
            },
            &rows, nullptr);
    }
    // A failed open usually still hands back a handle that has to be closed, and closing a null
    // one does nothing.
    sqlite3_close(db);
    return rows;
}

// Makes every SQLite connection opened while it lives count the sleeps of its
// busy handler instead of sleeping, so a test sees whether a write waited.
class SleepCounter {
public:
    // Copies the default VFS, replaces its name and sleep function, and registers the copy as the
    // new default. Connections choose their VFS when they open, so this object must be built
    // before them and outlive them: SQLite keeps a pointer to vfs_.
    SleepCounter() {
        vfs_ = *sqlite3_vfs_find(nullptr);
        vfs_.zName = "lantern-sleep-counter";
        // xSleep is a plain C function pointer, so the lambda cannot capture anything. That is why
        // the counter is a static member.
        vfs_.xSleep = [](sqlite3_vfs*, int microseconds) {
            ++sleeps_;
            // Reports the full time as slept, so SQLite's busy handler moves through its retries
            // without any real delay.
            return microseconds;
        };
        // The counter is shared by all instances, so each new one starts it from zero.
        sleeps_ = 0;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SleepCounter() { sqlite3_vfs_unregister(&vfs_); }
    int Sleeps() const { return sleeps_; }

private:
    sqlite3_vfs vfs_{};
    static inline int sleeps_ = 0;
};

// What a forked child does to itself before it opens the store.
enum class Limit {
    None,
    NoFileHandles,  // every further open() fails with EMFILE
    OneFileHandle,  // the database file opens, its WAL side files do not
    Unprivileged,   // runs as an ordinary user, so file modes apply even to root
};

// Returns an empty string on success. Otherwise the text becomes the child's report, and the test
// body is not run.
std::string ApplyLimit(Limit limit) {
    if (limit == Limit::NoFileHandles || limit == Limit::OneFileHandle) {
        // Opening and closing a file shows which number the next descriptor will get.
        int lowestFree = open("/dev/null", O_RDONLY);
        close(lowestFree);
        // A new descriptor takes the lowest free number, and every number below it is taken.
        rlim_t max = static_cast<rlim_t>(lowestFree) + (limit == Limit::OneFileHandle ? 1 : 0);
        // The limit is one above the highest number a new descriptor may have. If lowestFree is 4,
        // a limit of 4 makes the next open fail, while a limit of 5 lets exactly one more file
        // open, as number 4.
        rlimit r{max, max};
        // Lowering the limit does not close descriptors that are already open, so the pipe still
        // carries the report even if its number lies above the limit.
        if (setrlimit(RLIMIT_NOFILE, &r) != 0) return "setrlimit failed";
    }
    if (limit == Limit::Unprivileged && geteuid() == 0) {
        // The group goes first: once the process has given up root's user id, it may no longer
        // change its group.
        if (setgid(65534) != 0 || setuid(65534) != 0) return "cannot drop to an unprivileged user";
    }
    return {};
}

// Runs `body` in a forked child under `limit`; returns what the child found
// wrong, one line each (empty: nothing).
std::string InLimitedChild(Limit limit, const std::function<std::string()>& body) {
    PlayerPrefs::Close();
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        // The child does not read from the pipe. Closing this end also frees a low number, which
        // the descriptor probes then count as free.
        close(fds[0]);
        std::string report = ApplyLimit(limit);
        if (report.empty()) report = body();
        // An empty report writes zero bytes, which is not an error. Only a failed write leads to
        // exit code 2, which the parent then reports.
        if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
        _exit(0);
    }
    // The parent must drop its copy of the write end. Otherwise read would not see the end of the
    // pipe and the loop below would wait forever.
    close(fds[1]);
    std::string report;
    char buf[512];
    // Reading comes before waitpid so that a child with a long report does not block on a full
    // pipe while the parent waits for it to exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash may leave no text at all, so an abnormal end adds a line of its own. The number is
    // the raw wait status: on Linux, exit code 2 shows as 512.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "child died (status " + std::to_string(status) + ")\n";
    return report;
}

// A store holding coins = 7, closed cleanly (no WAL content left).
void MakeStore(const fs::path& folder) {
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    PlayerPrefs::SetInt("coins", 7);
    // Closing moves the WAL content into the main file. The cases that patch bytes or change the
    // file's mode need the data to be there.
    PlayerPrefs::Close();
}

// Overwrites `bytes.size()` bytes of the file at `offset`.
void Patch(const fs::path& path, std::streamoff offset, const std::string& bytes) {
    // Opening for both input and output keeps the rest of the file, where output alone would
    // truncate it. The file has to exist already.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each case builds a data folder, lets a child open it under a limit, and then compares the files
// from the parent. Broken or foreign content must be moved aside and replaced with a working
// store. A lack of permissions, handles or a usable folder must leave an existing file as it was.
TEST_F(PlayerPrefsTest, OnlyAFileThatIsNotAStoreIsMovedAsideAnyOtherFailureLeavesItAlone) {
    // The application id and table layout the store accepts, so a database built from this text is
    // wrong only in the rows added to it.
    constexpr const char* kStoreLayout =
        "PRAGMA application_id = 1280332358;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";
    struct Case {
        const char* name;
        // Builds the data folder (as the test's own user) and returns it.
        std::function<fs::path(const fs::path& root)> make;
        Limit limit;
        bool saves;          // Open says changes will be saved
        LogLevel level;      // of the one line Open writes
        const char* says;    // in that line
        int coinsInChild;    // what the run sees (7 = the saved value, 0 = nothing)
        bool movedAside;
    };
    // Turns a function that writes one file into one that builds a folder. The writer is captured
    // by copy because the returned lambda outlives this call.
    auto withFile = [](std::function<void(const fs::path&)> write) {
        return [write](const fs::path& root) {
            fs::create_directories(root / "data");
            write(root / "data" / "prefs.sqlite3");
            return root / "data";
        };
    };
    // The store is built first and its modes are tightened afterwards, since a read-only folder
    // would prevent its creation.
    auto goodStore = [](mode_t folderMode, mode_t fileMode) {
        return [=](const fs::path& root) {
            MakeStore(root / "data");
            fs::permissions(root / "data" / "prefs.sqlite3", static_cast<fs::perms>(fileMode));
            fs::permissions(root / "data", static_cast<fs::perms>(folderMode));
            return root / "data";
        };
    };
    const Case cases[] = {
        {"not a database", withFile([](const fs::path& p) { WriteFile(p, std::string(4096, 'x')); }), Limit::None,
         true, LogLevel::Error, "broken-1", 0, true},
        {"truncated header", withFile([](const fs::path& p) { WriteFile(p, "SQLite format 3"); }), Limit::None, true,
         LogLevel::Error, "broken-1", 0, true},
        {"corrupt header (page size)",
         [](const fs::path& root) {
             MakeStore(root / "data");
             // Bytes 16 and 17 of an SQLite header hold the page size, high byte first. This makes
             // it 3, which is not a valid size. The explicit length is needed because the text
             // begins with a zero byte.
             Patch(root / "data" / "prefs.sqlite3", 16, std::string("\x00\x03", 2));
             return root / "data";
         },
         Limit::None, true, LogLevel::Error, "broken-1", 0, true},
        {"corrupt table page",
         [](const fs::path& root) {
             MakeStore(root / "data");
             // With 4096-byte pages this is the start of the second page. The header and schema on
             // the first page stay intact, so the damage shows only when the table itself is read.
             Patch(root / "data" / "prefs.sqlite3", 4096, std::string(64, '\xA5'));
             return root / "data";
         },
         Limit::None, true, LogLevel::Error, "broken-1", 0, true},
        {"foreign application id",
         withFile([](const fs::path& p) { MakeDatabase(p, "CREATE TABLE scores (who TEXT, points INT)"); }),
         Limit::None, true, LogLevel::Error, "broken-1", 0, true},
        {"foreign table layout",
         withFile([](const fs::path& p) {
             // The application id matches here, so the case gets past that check and turns on the
             // differing columns alone.
             MakeDatabase(p, "PRAGMA application_id = 1280332358; CREATE TABLE prefs (k TEXT PRIMARY KEY, v)");
         }),
         Limit::None, true, LogLevel::Error, "broken-1", 0, true},
        {"row of an unknown kind",
         withFile([&](const fs::path& p) {
             // Id and layout are right, and only the kind value 7 is unknown to the store. The
             // joined string lives until the call ends, so its c_str stays valid.
             MakeDatabase(p, (std::string(kStoreLayout) + "INSERT INTO prefs VALUES ('a', 7, 1)").c_str());
         }),
         Limit::None, true, LogLevel::Error, "broken-1", 0, true},

        {"no file handles left", goodStore(0755, 0644), Limit::NoFileHandles, false, LogLevel::Error,
         "left as it is", 0, false},
        {"no handles for the WAL side files", goodStore(0755, 0644), Limit::OneFileHandle, false, LogLevel::Error,
         "changes are not saved", 7, false},
        {"read-only folder", goodStore(0555, 0666), Limit::Unprivileged, false, LogLevel::Warning,
         "changes are not saved", 7, false},
        {"read-only file", goodStore(0777, 0444), Limit::Unprivileged, false, LogLevel::Warning,
         "changes are not saved", 7, false},
        {"read-only folder and file", goodStore(0555, 0444), Limit::Unprivileged, false, LogLevel::Warning,
         "changes are not saved", 7, false},
        {"read-only folder after a crash (values only in the WAL)",
         [this](const fs::path& root) {
             InChild([&] {
                 if (!PlayerPrefs::Open(root / "data")) _exit(3);
                 PlayerPrefs::SetInt("coins", 7);
                 // A normal Close would move the value into the main file. Killing the child
                 // leaves it in the WAL, where the restricted run has to find it.
                 kill(getpid(), SIGKILL);
             });
             EXPECT_TRUE(fs::exists(root / "data" / "prefs.sqlite3-wal"));
             fs::permissions(root / "data", static_cast<fs::perms>(0555));
             return root / "data";
         },
         Limit::Unprivileged, false, LogLevel::Warning, "changes are not saved", 7, false},
        {"read-only folder without a store",
         [](const fs::path& root) {
             fs::create_directories(root / "data");
             fs::permissions(root / "data", static_cast<fs::perms>(0555));
             return root / "data";
         },
         Limit::Unprivileged, false, LogLevel::Warning, "changes are not saved", 0, false},
        {"folder that cannot be created (under a regular file)",
         [](const fs::path& root) {
             // A folder cannot be made beneath a regular file, whoever the user is, so this case
             // needs no limit.
             WriteFile(root / "blocker", "a file, not a folder");
             return root / "blocker" / "data";
         },
         Limit::None, false, LogLevel::Warning, "cannot create the data folder", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, static_cast<fs::perms>(0755));  // reachable by the unprivileged child
        // The folder is built in the parent before any limit applies, and it is recorded before
        // the child can touch it.
        const fs::path folder = c.make(dir_);
        const fs::path file = folder / "prefs.sqlite3";
        const bool hadFile = fs::is_regular_file(file);
        // Empty when there is no file, which then matches the equally empty read after the run.
        const std::string original = ReadFile(file);

        std::string report = InLimitedChild(c.limit, [&] {
            // A gtest failure recorded in the child would not reach the parent's results, so
            // findings are gathered as text and sent through the pipe.
            std::string wrong;
            auto expect = [&](bool ok, const std::string& what) {
                if (!ok) wrong += what + "\n";
            };
            LogCapture log;
            bool saves = PlayerPrefs::Open(folder);
            expect(saves == c.saves, "Open returned " + std::to_string(saves));
            // There must be exactly one line, with the right level, the expected words and the
            // folder's path.
            bool oneLine = log.Entries().size() == 1 && log.Entries()[0].level == c.level &&
                           log.Contains(c.level, c.says) && log.Contains(c.level, folder.string());
            if (!oneLine) {
                wrong += "expected one line saying \"" + std::string(c.says) + "\", got:\n";
                for (const LogEntry& e : log.Entries()) wrong += "  " + e.message + "\n";
            }
            expect(PlayerPrefs::GetInt("coins") == c.coinsInChild,
                   "coins in the run: " + std::to_string(PlayerPrefs::GetInt("coins")));
            // Writing must work in memory even when nothing can be saved. The write may not add a
            // log line either, because Open has already reported the trouble.
            PlayerPrefs::SetInt("coins", 99);
            expect(PlayerPrefs::GetInt("coins") == 99, "a write is not read back");
            expect(log.Entries().size() == 1, "the write logged");
            // The child leaves through _exit, which would not close the store for it.
            PlayerPrefs::Close();
            return wrong;
        });
        EXPECT_EQ(report, "");

        std::error_code ignored;
        // Restores access so that the checks, the next Open and the following remove_all can work.
        // The error is ignored because one case has no such folder.
        fs::permissions(folder, static_cast<fs::perms>(0755), ignored);
        if (c.movedAside) {
            // Set aside untouched (compared as a flag: the bytes make unreadable failure output).
            EXPECT_TRUE(ReadFile(folder / "prefs.sqlite3.broken-1") == original);
        } else {
            EXPECT_FALSE(fs::exists(folder / "prefs.sqlite3.broken-1"));
            // A file that was there must remain, and a folder without one must not gain one.
            EXPECT_EQ(fs::is_regular_file(file), hadFile);
            EXPECT_TRUE(ReadFile(file) == original);
        }
        // The case with a regular file in the way has no folder to open again.
        if (!fs::is_directory(folder)) continue;
        fs::permissions(file, static_cast<fs::perms>(0644), ignored);
        // The next run: the fresh store kept the run's write; a kept file still holds what it held.
        EXPECT_TRUE(PlayerPrefs::Open(folder));
        // A run that could save left 99. Otherwise an existing store still holds its 7, and a
        // folder that had no store gives the default 0.
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), c.saves ? 99 : hadFile ? 7 : 0);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, ASecondBrokenFileDoesNotOverwriteTheFirstSetAside) {
    WriteFile(StoreFile(), "garbage, long enough to be read as a header..................................");
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::Close();
    // Overwrites the fresh store that the first Open put in place of the garbage. The second Open
    // thus meets a broken file while the name ending in broken-1 is taken, and must move on to
    // broken-2.
    WriteFile(StoreFile(), "garbage again, long enough to be read as a header............................");
    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.sqlite3.broken-2"));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3.broken-1"));
}

TEST_F(PlayerPrefsTest, AWriteThatMeetsALockReturnsAtOnceAndIsSavedLater) {
    struct Case {
        const char* name;
        std::function<void()> underLock;  // the writes made while another connection holds the lock
        std::function<void()> flush;      // after the lock is released
        const char* fileAfter;            // what a fresh reader finds then
    };
    const Case cases[] = {
        {"the next write saves them",
         [] {
             // An overwrite or insert, a delete and a text value: the changes held back must
             // include deletions, not just new values.
             PlayerPrefs::SetInt("coins", 5);
             PlayerPrefs::DeleteKey("gone");
             PlayerPrefs::SetString("name", "ada");
         },
         [] { PlayerPrefs::SetInt("late", 9); }, "coins=5;kept=1;late=9;name=ada;"},
        {"Save saves them",
         [] {
             PlayerPrefs::SetInt("coins", 5);
             PlayerPrefs::DeleteKey("gone");
             PlayerPrefs::SetString("name", "ada");
         },
         [] { EXPECT_TRUE(PlayerPrefs::Save()); }, "coins=5;kept=1;name=ada;"},
        {"Close saves them",
         [] {
             PlayerPrefs::SetInt("coins", 5);
             PlayerPrefs::DeleteKey("gone");
             PlayerPrefs::SetString("name", "ada");
         },
         [] { PlayerPrefs::Close(); }, "coins=5;kept=1;name=ada;"},
        {"DeleteAll, then a write",
         [] {
             // The held DeleteAll must take effect before the later write. Only then do kept and
             // gone vanish from the file while coins stays.
             PlayerPrefs::DeleteAll();
             PlayerPrefs::SetInt("coins", 5);
         },
         [] { EXPECT_TRUE(PlayerPrefs::Save()); }, "coins=5;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        // Has to exist before Open so that the store's connection uses the counting VFS.
        SleepCounter sleeps;
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        PlayerPrefs::SetInt("kept", 1);
        PlayerPrefs::SetInt("gone", 2);

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
        // On a WAL database this shuts out other writers but still lets readers in, so
        // FileContents can look at the file while the lock is held.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Capturing starts after the setup, so the counts below cover just the time from the lock
        // onwards.
        LogCapture log;
        c.underLock();
        EXPECT_FALSE(PlayerPrefs::Save());  // still locked
        EXPECT_EQ(sleeps.Sleeps(), 0);      // no write waited for the lock
        // One error for the whole spell, not one per write.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory"));
        // Reads see the newest values; the file has none of them yet.
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
        EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
        EXPECT_EQ(FileContents(StoreFile()), "gone=2;kept=1;");

        // The lock has to be gone before flush runs, or the held changes would fail to save once
        // more.
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        c.flush();
        EXPECT_EQ(FileContents(StoreFile()), c.fileAfter);
        // Saving the held changes later must not add a second error.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // After the case that closes by itself this is a repeat with nothing left to do. In the
        // others it ends the connection before SleepCounter unregisters its VFS.
        PlayerPrefs::Close();
    }
}

// The lowest free descriptor number: every number below it is taken.
int LowestFreeHandle() {
    // Returns -1 when no descriptor is left, which also counts as a mismatch in the checks that
    // compare it with a known number.
    int fd = open("/dev/null", O_RDONLY);
    if (fd >= 0) close(fd);
    return fd;
}

// With handles for the file and its WAL but not the WAL index, the store is
// read and made, then gives its handles back (the rest of the game needs them)
// and keeps the changes in memory; once handles are free again the held
// changes are saved, whichever call comes first.
TEST_F(PlayerPrefsTest, AStoreShortOfFileHandlesGivesThemBackAndSavesOnceTheyCome) {
    struct Case {
        const char* name;
        std::function<void()> afterwards;  // with handles to spare again
        // When false, afterwards is not called and Close runs while handles are still short.
        bool handlesComeBack;
        const char* fileAfter;             // what a fresh reader finds after Close
    };
    const Case cases[] = {
        {"the next write saves them", [] { PlayerPrefs::SetInt("late", 9); }, true, "coins=5;late=9;name=ada;"},
        {"Save saves them", [] { EXPECT_TRUE(PlayerPrefs::Save()); }, true, "coins=5;name=ada;"},
        {"Close saves them", [] {}, true, "coins=5;name=ada;"},
        {"never: Close says they are lost", [] {}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // No limit is passed in, because the body sets its own and must be able to lift it again.
        std::string report = InLimitedChild(Limit::None, [&] {
            std::string wrong;
            auto expect = [&](bool ok, const std::string& what) {
                if (!ok) wrong += what + "\n";
            };
            rlimit was{};
            getrlimit(RLIMIT_NOFILE, &was);
            // Two free numbers below the limit: the two lowest free now.
            const int lowest = open("/dev/null", O_RDONLY);
            // Both files are held open together so that they get different numbers, then both are
            // released.
            const int next = open("/dev/null", O_RDONLY);
            close(next);
            close(lowest);
            // If 4 and 6 are the lowest free numbers, the limit becomes 7 and just those two can
            // be opened. The hard limit stays as it was, which is what allows the soft one to be
            // raised later.
            rlimit tight{static_cast<rlim_t>(next) + 1, was.rlim_max};
            if (setrlimit(RLIMIT_NOFILE, &tight) != 0) return std::string("setrlimit failed");
            LogCapture log;
            expect(PlayerPrefs::Open(dir_), "Open said changes are not saved");
            expect(log.Count(LogLevel::Error) == 1 && log.Contains(LogLevel::Error, StoreFile().string()),
                   "one error naming the file");
            // Getting the same lowest number again means the store kept no descriptor. If it still
            // held that one, the probe would return a higher number or -1.
            expect(LowestFreeHandle() == lowest, "Open holds handles it cannot use");
            PlayerPrefs::SetInt("coins", 5);
            PlayerPrefs::SetString("name", "ada");
            expect(LowestFreeHandle() == lowest, "a failed write holds handles");
            expect(!PlayerPrefs::Save(), "Save says all is saved");
            expect(PlayerPrefs::GetInt("coins") == 5 && PlayerPrefs::GetString("name") == "ada",
                   "the held changes are not read back");
            expect(log.Count(LogLevel::Error) == 1, "a failed write logged again");
            if (c.handlesComeBack) {
                // The old limit must be back before afterwards runs, since that call is the one
                // expected to save the held changes.
                setrlimit(RLIMIT_NOFILE, &was);
                c.afterwards();
            }
            PlayerPrefs::Close();
            // Open's error is the first. Close adds a second only when the changes are lost: the
            // values for coins and name, hence the 2 in the message.
            expect(log.Count(LogLevel::Error) == (c.handlesComeBack ? 1 : 2), "Close's report of lost changes");
            if (!c.handlesComeBack)
                expect(log.Contains(LogLevel::Error, "2 change(s) could not be saved"), "the lost changes unnamed");
            return wrong;
        });
        EXPECT_EQ(report, "");
        // Read in the parent after the child has ended. When the handles did not come back, no row
        // reached the file and the text is empty.
        EXPECT_EQ(FileContents(StoreFile()), c.fileAfter);
    }
}

TEST_F(PlayerPrefsTest, ReopeningReplacesValuesHeldInMemory) {
    // Set without a store, so it lives in memory. Open then replaces the values held there with
    // the file's content instead of merging the two.
    PlayerPrefs::SetInt("memory only", 1);
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
}

}  // namespace
}  // namespace engine

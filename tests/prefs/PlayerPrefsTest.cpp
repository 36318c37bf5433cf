#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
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

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Builds an SQLite file by hand, for stores this code did not write.
void MakeDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lantern-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        PlayerPrefs::Close();
        fs::remove_all(dir_);
    }
    fs::path StoreFile() const { return dir_ / "prefs.sqlite3"; }

    // Runs `body` in a forked child with no store open in the parent, and
    // returns the child's wait status.
    int InChild(const std::function<void()>& body) {
        PlayerPrefs::Close();
        pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }

    fs::path dir_;
};

TEST_F(PlayerPrefsTest, MissingKeysGiveTheCallersDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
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
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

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
    const std::string awkwardKey = "key with 'quotes'; DROP TABLE prefs; --\0tail"s;
    const std::string awkwardValue = "line\nbreak \xE2\x9C\x93 \0 nul"s;
    const float tiny = std::numeric_limits<float>::denorm_min();
    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "nested" / "folder"));  // created when missing
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetFloat("third", 1.0f / 3.0f);
    PlayerPrefs::SetFloat("tiny", tiny);
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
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
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString(awkwardKey), awkwardValue);
    EXPECT_FALSE(PlayerPrefs::HasKey("key with 'quotes'; DROP TABLE prefs; --"));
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
        fs::remove_all(dir_);
        int status = InChild([&] {
            if (!PlayerPrefs::Open(dir_)) _exit(3);
            PlayerPrefs::SetInt("coins", 1234);
            PlayerPrefs::SetFloat("volume", 0.25f);
            PlayerPrefs::SetString("name", "ada");
            PlayerPrefs::DeleteKey("name");
            PlayerPrefs::SetString("name", "grace");
            if (c.sigkill) kill(getpid(), SIGKILL);
            _exit(0);
        });
        if (c.sigkill) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // The child never closed: the writes are still in the WAL, not yet in the main file.
        EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3-wal"));

        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1234);
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "grace");
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, AnUnreadableStoreIsMovedAsideAndPlayGoesOnWithAFreshOne) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"not a database", [](const fs::path& p) { WriteFile(p, std::string(4096, 'x')); }},
        {"truncated header", [](const fs::path& p) { WriteFile(p, "SQLite format 3"); }},
        {"foreign database", [](const fs::path& p) { MakeDatabase(p, "CREATE TABLE scores (who TEXT, points INT)"); }},
        {"our id, wrong layout",
         [](const fs::path& p) {
             MakeDatabase(p, "PRAGMA application_id = 1280332358; CREATE TABLE prefs (k TEXT PRIMARY KEY, v)");
         }},
        {"row of an unknown kind",
         [](const fs::path& p) {
             MakeDatabase(p,
                          "PRAGMA application_id = 1280332358;"
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                          "INSERT INTO prefs VALUES ('a', 7, 1)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(StoreFile());
        const std::string original = ReadFile(StoreFile());

        LogCapture log;
        EXPECT_TRUE(PlayerPrefs::Open(dir_));
        ASSERT_EQ(log.Count(LogLevel::Error, StoreFile().string()), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.sqlite3.broken-1")) << log.Entries()[0].message;
        // Set aside untouched (compared as a flag: the bytes make unreadable failure output).
        EXPECT_TRUE(ReadFile(dir_ / "prefs.sqlite3.broken-1") == original);

        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);  // the fresh store opens quietly
        PlayerPrefs::Close();
    }

    // A second broken file does not overwrite the first one set aside.
    WriteFile(StoreFile(), "garbage again, long enough to be read as a header...............................");
    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.sqlite3.broken-2"));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3.broken-1"));
}

TEST_F(PlayerPrefsTest, ReopeningReplacesValuesHeldInMemory) {
    PlayerPrefs::SetInt("memory only", 1);
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
}

}  // namespace
}  // namespace engine

/*
 * Covers starting, stopping and restarting the services server, and what it does with the database
 * file it is given. The file tests start their own server on a file in a scratch folder, so that a
 * second start can find what the first one stored. A file that is not a database, or belongs to
 * another program, must make Start throw, and in the second case stay unchanged to the byte. The
 * last tests use the fixture's running server to check Stop, a second Start and a port already
 * taken.
 */
#include "support/ServicesFixture.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using testing_support::ServicesTest;

// A scratch folder per test, removed afterwards.
class ScratchFolder {
public:
    // The random number keeps tests that run at the same time out of each other's folders.
    ScratchFolder() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() / ("lantern-services-" + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The overload with an error code does not throw when removal fails; an exception leaving
        // a destructor would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Its SetUp does not call the base one, so no server is running when a test begins; a test calls
// StartServer itself or builds its own server.
class FileServicesTest : public ServicesTest {
protected:
    // SQLite files only: these run once, on the default store.
    void SetUp() override {
        // Skipping inside SetUp also keeps the test body from running.
        if (testing_support::PostgresWanted()) GTEST_SKIP() << "a SQLite file test";
    }
    // Within one test each call names the same file, which is what lets a second server pick up
    // the first one's data. The "data" folder is not created here.
    server::ServicesOptions FileOptions() {
        auto options = ServicesOptionsForTest();
        options.databaseFile = folder.Path() / "data" / server::ServicesServer::kDatabaseFileName;
        return options;
    }
    ScratchFolder folder;
};

TEST_F(FileServicesTest, PlayerNameAndScoresSurviveARestart) {
    StartServer(FileOptions());
    auto [player, token] = SignIn();
    Send("PUT", "/v1/player/name", R"({"name": "Wick"})", token);
    Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 9, "metadata": {"Time": "00:00:09"}})", token);
    client.reset();
    services->Stop();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / server::ServicesServer::kDatabaseFileName));

    // The same file with the same seed, so stored rows and seeded rows meet here.
    StartServer(FileOptions());
    auto [again, sameToken] = SignIn(token);
    EXPECT_EQ(again, player);
    EXPECT_EQ(sameToken, token);
    std::string name = Send("GET", "/v1/player/name", "", token).body["name"];
    // Compares the first five characters only, since the number after the hash is generated and
    // not known here.
    EXPECT_EQ(name.substr(0, 5), "Wick#");
    auto mine = Send("GET", "/v1/leaderboards/ghost-capture/scores/player?includeMetadata=true", "", token);
    EXPECT_EQ(mine.body["score"], 9.0);
    EXPECT_EQ(mine.body["metadata"]["Time"], "00:00:09");
    // The seed applied twice did not double its rows.
    EXPECT_EQ(Send("GET", "/v1/leaderboards/ghost-capture/versions/season-1/scores", "", token).body["total"], 1);
}

TEST_F(FileServicesTest, StartFailsClearlyWhenTheDatabaseIsNotADatabase) {
    auto options = FileOptions();
    std::filesystem::create_directories(options.databaseFile.parent_path());
    {
        std::ofstream out(options.databaseFile);
        out << "this is not a database, just some text long enough to fill a header page.......";
    }
    server::ServicesServer broken(options);
    EXPECT_THROW(broken.Start(), server::ServicesError);
    // After a failed Start the server must not count as running.
    EXPECT_FALSE(broken.IsRunning());
}

// Another program's database is refused before anything is written to it.
TEST_F(FileServicesTest, StartRefusesADatabaseThatIsNotItsOwnAndLeavesItAlone) {
    // Each case is a valid SQLite file with a different sign of another owner: a foreign table, a
    // foreign application id, or a familiar table name next to one that does not belong.
    const std::pair<const char*, const char*> cases[] = {
        {"another program's tables", "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES (1, 'x');"},
        {"another program's stamp", "PRAGMA application_id = 1234; CREATE TABLE players (id TEXT);"},
        {"our table names beside a stranger", "CREATE TABLE players (id TEXT); CREATE TABLE notes (id INTEGER);"},
    };
    for (const auto& [label, sql] : cases) {
        auto options = FileOptions();
        // The cases share one path, so the file of the previous case has to go first.
        std::filesystem::remove_all(options.databaseFile.parent_path());
        std::filesystem::create_directories(options.databaseFile.parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(options.databaseFile.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << label;
        // Closed before the bytes are read, so the snapshot is the finished file with no
        // connection left on it.
        sqlite3_close(db);
        std::ifstream before(options.databaseFile, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

        server::ServicesServer foreign(options);
        try {
            foreign.Start();
            ADD_FAILURE() << label << ": adopted";
        } catch (const server::DatabaseOpenError& e) {
            EXPECT_NE(std::string(e.what()).find("not a services database"), std::string::npos) << e.what();
        }
        std::ifstream after(options.databaseFile, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes)
            << label;
        // SQLite makes this side file when a database is used in write-ahead mode, so its absence
        // shows that no such use was left behind.
        EXPECT_FALSE(std::filesystem::exists(options.databaseFile.string() + "-wal")) << label;
    }
}

TEST_F(ServicesTest, StopReturnsWithAKeptConnectionOpenAndStartServesAgain) {
    // Keeps the connection open after the answer, so Stop has to deal with a client that is still
    // attached.
    client->set_keep_alive(true);
    EXPECT_EQ(Send("GET", "/").status, 200);
    services->Stop();
    EXPECT_FALSE(services->IsRunning());
    EXPECT_NE(Send("GET", "/").error, httplib::Error::Success);
    services->Stop();  // twice is fine

    // Start returns the address to use, which need not be the old one, so the base address is
    // renewed before the client is made.
    baseUrl = services->Start();
    client = NewClient();
    EXPECT_EQ(Send("GET", "/").status, 200);
}

TEST_F(ServicesTest, TakenPortIsAClearError) {
    server::ServicesOptions options;
    // The fixture's server is still listening on this port, so the second Start cannot bind it.
    options.port = services->Port();
    server::ServicesServer second(options);
    EXPECT_THROW(second.Start(), server::ServicesError);
}

}  // namespace

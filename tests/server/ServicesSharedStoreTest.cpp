// Several server processes on one database: any of them checks any session,
// ranks and arrival order are the database's, not a process's; a database
// that is away answers 503 and is found again.
#include "support/ServicesFixture.h"
#include "support/ServicesProcess.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::ServicesProcess;
using testing_support::ServicesTest;

// One database for every server of a test: a SQLite file in a scratch
// folder, or a schema of its own on the PostgreSQL server.
class SharedStoreTest : public ServicesTest {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("lantern-shared-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        target_ = testing_support::PostgresWanted() ? testing_support::StoreTargetForTest()
                                                    : (folder_ / "services.sqlite3").string();
        ServicesTest::SetUp();
    }
    void TearDown() override {
        client.reset();
        services.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    server::ServicesOptions ServicesOptionsForTest() override {
        auto options = ServicesTest::ServicesOptionsForTest();
        options.databaseFile = target_;
        options.seed["ads"] = {{"units", {{"Inter", {{"type", "interstitial"}}}, {"Banner", {{"type", "banner"}}}}}};
        return options;
    }
    std::unique_ptr<httplib::Client> ClientOf(const std::string& url) {
        auto c = std::make_unique<httplib::Client>(url);
        c->set_read_timeout(std::chrono::seconds(5));
        return c;
    }
    // Every value of one column, read past the server.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        if (testing_support::PostgresWanted()) {
            PGconn* conn = PQconnectdb(target_.c_str());
            PGresult* r = PQexec(conn, sql.c_str());
            for (int i = 0; i < PQntuples(r); ++i) values.emplace_back(PQgetvalue(r, i, 0));
            PQclear(r);
            PQfinish(conn);
        } else {
            sqlite3* db = nullptr;
            sqlite3_open(target_.c_str(), &db);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
            while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
                values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
            sqlite3_finalize(stmt);
            sqlite3_close(db);
        }
        return values;
    }
    std::string RankVia(httplib::Client* via, const std::string& token) {
        auto a = Send("GET", "/v1/leaderboards/ghost-capture/scores/player", "", token, via);
        return a.status == 200 ? a.body["rank"].dump() : "HTTP " + std::to_string(a.status);
    }

    std::filesystem::path folder_;
    std::string target_;
};

TEST_F(SharedStoreTest, TwoServersShareSessionsRanksAndArrivalOrder) {
    server::ServicesServer second(ServicesOptionsForTest());
    auto other = ClientOf(second.Start());

    auto [player, token] = SignIn();
    // A session made by one server signs in through the other.
    auto back = Send("POST", "/v1/auth/anonymous", "", token, other.get());
    EXPECT_EQ(back.body["playerId"], player);
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 9})", token).status, 200);
    EXPECT_EQ(RankVia(client.get(), token), "0");

    // A better score through the other server moves the first one's answer.
    auto [rival, rivalToken] = SignIn();
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 12})", rivalToken, other.get()).status,
              200);
    // An equal score later, through the first server, ranks below the earlier one.
    auto [late, lateToken] = SignIn();
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 12})", lateToken).status, 200);
    for (httplib::Client* via : {client.get(), other.get()}) {
        EXPECT_EQ(RankVia(via, rivalToken), "0");
        EXPECT_EQ(RankVia(via, lateToken), "1");
        EXPECT_EQ(RankVia(via, token), "2");
        auto page = Send("GET", "/v1/leaderboards/ghost-capture/scores", "", token, via);
        ASSERT_EQ(page.body["results"].size(), 3u);
        EXPECT_EQ(page.body["results"][0]["playerId"], rival);
        EXPECT_EQ(page.body["results"][1]["playerId"], late);
    }
    second.Stop();
}

TEST_F(SharedStoreTest, AGameInitialisedAndAnAdLoadedThroughOneServerShowThroughTheOther) {
    server::ServicesServer second(ServicesOptionsForTest());
    auto other = ClientOf(second.Start());
    auto post = [&](httplib::Client* via, const char* path, const nlohmann::json& body) {
        return Send("POST", path, body.dump(), "", via);
    };
    const nlohmann::json game = {{"gameId", "game-1"}};
    const nlohmann::json inter = {{"gameId", "game-1"}, {"unitId", "Inter"}};
    const nlohmann::json banner = {{"gameId", "game-1"}, {"unitId", "Banner"}};

    ASSERT_EQ(post(other.get(), "/v1/ads/load", inter).status, 409);  // not initialised anywhere yet
    ASSERT_EQ(post(client.get(), "/v1/ads/initialize", game).status, 200);
    auto first = post(other.get(), "/v1/ads/load", inter);
    ASSERT_EQ(first.status, 200);
    auto next = post(client.get(), "/v1/ads/load", inter);
    ASSERT_EQ(next.status, 200);
    // Ad ids are the database's: two servers never hand out the same one.
    EXPECT_NE(first.body["adId"], next.body["adId"]);

    auto show = inter;
    show["adId"] = first.body["adId"];
    EXPECT_EQ(post(client.get(), "/v1/ads/show", show).status, 200);
    // Shown through one server, it is gone from the other too.
    EXPECT_EQ(post(other.get(), "/v1/ads/show", show).status, 409);
    show["adId"] = next.body["adId"];
    EXPECT_EQ(post(other.get(), "/v1/ads/show", show).status, 200);

    // A banner loaded through one server shows and hides through the other.
    ASSERT_EQ(post(client.get(), "/v1/ads/banner/load", banner).status, 200);
    auto shown = banner;
    shown["position"] = 1;
    auto placed = post(other.get(), "/v1/ads/banner/show", shown);
    ASSERT_EQ(placed.status, 200);
    EXPECT_EQ(placed.body["position"], 1);
    auto hidden = post(client.get(), "/v1/ads/banner/hide", game);
    ASSERT_EQ(hidden.status, 200);
    EXPECT_EQ(hidden.body["shown"], false);
    EXPECT_EQ(hidden.body["position"], 1);
    second.Stop();
}

TEST_F(SharedStoreTest, TheDatabaseKeepsNoTokenThatSignsAnyoneIn) {
    auto [player, token] = SignIn();
    auto stored = Column("SELECT hash FROM session_keys");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored[0], token);
    EXPECT_EQ(stored[0].size(), 64u);  // a SHA-256, in hex
    // The stored value itself is no token.
    EXPECT_EQ(Send("GET", "/v1/player/name", "", stored[0]).status, 401);
    EXPECT_EQ(Send("GET", "/v1/player/name", "", token).status, 200);
}

TEST_F(SharedStoreTest, AFileFromBeforeTokensWereHashedKeepsItsSessions) {
    if (testing_support::PostgresWanted()) GTEST_SKIP() << "a SQLite file test";
    auto [player, token] = SignIn();
    client.reset();
    services->Stop();
    const std::string plain(64, 'a');
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(target_.c_str(), &db), SQLITE_OK);
    std::string sql =
        "CREATE TABLE sessions (token TEXT PRIMARY KEY, player_id TEXT NOT NULL); "
        "INSERT INTO sessions VALUES ('" +
        plain + "', '" + player + "');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    StartServer(ServicesOptionsForTest());
    auto [again, sameToken] = SignIn(plain);
    EXPECT_EQ(again, player);
    EXPECT_EQ(Column("SELECT name FROM sqlite_schema WHERE name = 'sessions'").size(), 0u);
    EXPECT_EQ(Column("SELECT hash FROM session_keys").size(), 2u);
}

TEST_F(SharedStoreTest, TwoProgramsOnOneDatabaseAnswerTheSame) {
    std::string seed = (folder_ / "seed.json").string();
    std::ofstream(seed) << TestSeed().dump();
    // The fixture's own server made the schema; the programs find it made.
    ServicesProcess first({"--db", target_, "--seed", seed});
    ServicesProcess second({"--db", target_, "--seed", seed});
    ASSERT_EQ(first.FirstLine().rfind("http://127.0.0.1:", 0), 0u) << first.FirstLine();
    ASSERT_EQ(second.FirstLine().rfind("http://127.0.0.1:", 0), 0u) << second.FirstLine();
    auto one = ClientOf(first.FirstLine());
    auto two = ClientOf(second.FirstLine());

    auto [player, token] = SignIn({});
    auto a = Send("POST", "/v1/auth/anonymous", "", "", one.get());
    std::string written = a.body["sessionToken"];
    ASSERT_EQ(Send("PUT", "/v1/player/name", R"({"name": "Wick"})", written, one.get()).status, 200);
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 30})", written, one.get()).status,
              200);
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 20})", token, two.get()).status, 200);
    for (httplib::Client* via : {one.get(), two.get(), client.get()}) {
        auto range = Send("GET", "/v1/leaderboards/ghost-capture/scores/player-range?rangeLimit=5", "", token, via);
        ASSERT_EQ(range.status, 200);
        ASSERT_EQ(range.body["results"].size(), 2u);
        EXPECT_EQ(range.body["results"][0]["playerName"].get<std::string>().substr(0, 5), "Wick#");
        EXPECT_EQ(range.body["results"][1]["rank"], 1);
    }
    EXPECT_EQ(first.Stop(), 0);
    EXPECT_EQ(second.Stop(), 0);
}

TEST(ServicesProgram, ADatabaseItCannotUseAtStartIsAClearErrorAndExitStatusOne) {
    auto folder = std::filesystem::temp_directory_path() / ("lantern-start-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notes.sqlite3") << "not a database, only text long enough to fill a header page......";
    const std::pair<const char*, std::string> cases[] = {
        {"no PostgreSQL server there", "postgresql://postgres@127.0.0.1:1/none"},
        {"a file that is no database", (folder / "notes.sqlite3").string()},
    };
    for (const auto& [label, db] : cases) {
        ServicesProcess program({"--db", db});
        EXPECT_EQ(program.FirstLine(), "") << label;
        EXPECT_EQ(program.Wait(), 1) << label;
    }
    std::filesystem::remove_all(folder);
}

// PostgreSQL only: the server's connections are cut under it.
class LostDatabaseTest : public SharedStoreTest {
protected:
    void SetUp() override {
        if (!testing_support::PostgresWanted()) GTEST_SKIP() << "a PostgreSQL test";
        SharedStoreTest::SetUp();
    }
    server::ServicesOptions ServicesOptionsForTest() override {
        auto options = SharedStoreTest::ServicesOptionsForTest();
        options.databaseFile = target_ + "&application_name=" + Tag();
        return options;
    }
    std::string Tag() const { return "lost_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)); }
    // Ends every connection of this test's server and waits until they are gone.
    void CutConnections() {
        PGconn* conn = PQconnectdb(target_.c_str());
        PGresult* r = PQexec(conn, ("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                    "WHERE application_name = '" +
                                    Tag() + "'")
                                       .c_str());
        EXPECT_GT(PQntuples(r), 0);
        PQclear(r);
        PQfinish(conn);
    }
};

TEST_F(LostDatabaseTest, ALostDatabaseAnswers503WithRetryAfterAndTheNextRequestConnectsAgain) {
    auto [player, token] = SignIn();
    CutConnections();
    auto lost = client->Get("/v1/player/name", Bearer(token));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->status, 503);
    EXPECT_EQ(lost->get_header_value("Retry-After"), "1");
    EXPECT_EQ(nlohmann::json::parse(lost->body)["error"]["kind"], "unavailable");
    auto back = Send("GET", "/v1/player/name", "", token);
    EXPECT_EQ(back.status, 200);
}

}  // namespace

#include "support/ServicesFixture.h"

#include <libpq-fe.h>

#include <string>

namespace {

using testing_support::ServicesTest;

// PostgreSQL only: several processes share one database.
class PostgresServicesTest : public ServicesTest {
protected:
    void SetUp() override {
        if (!testing_support::PostgresWanted()) GTEST_SKIP() << "a PostgreSQL test";
        ServicesTest::SetUp();
    }
};

TEST_F(PostgresServicesTest, TwoServersOnOneDatabaseAnswerTheSame) {
    auto options = ServicesOptionsForTest();
    options.databaseFile = services->Store().Target();
    server::ServicesServer second(options);
    auto other = std::make_unique<httplib::Client>(second.Start());

    auto [player, token] = SignIn();
    ASSERT_EQ(Send("PUT", "/v1/player/name", R"({"name": "Wick"})", token).status, 200);
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 9})", token).status, 200);
    auto [rival, rivalToken] = SignIn();
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 12})", rivalToken, other.get()).status,
              200);

    for (httplib::Client* via : {client.get(), other.get()}) {
        auto mine = Send("GET", "/v1/leaderboards/ghost-capture/scores/player", "", token, via);
        ASSERT_EQ(mine.status, 200);
        EXPECT_EQ(mine.body["rank"], 1);
        EXPECT_EQ(mine.body["playerName"].get<std::string>().substr(0, 5), "Wick#");
        auto range = Send("GET", "/v1/leaderboards/ghost-capture/scores/player-range?rangeLimit=20", "", token, via);
        ASSERT_EQ(range.body["results"].size(), 2u);
        EXPECT_EQ(range.body["results"][0]["playerId"], rival);
    }
    second.Stop();
}

// The counts kept per bucket of keys are what the database's own bucket
// function makes of the rows, so the server's reckoning and a migration's agree.
TEST_F(PostgresServicesTest, BucketCountsMatchTheRowsTheyCount) {
    auto& store = services->Store();
    const double scores[] = {-1e300, -3.5, -0.0, 0.0, 1e-300, 1.0, 1.00390625, 255.9, 256, 1e300, 42, 42};
    int i = 0;
    for (double score : scores) {
        std::string player = store.CreatePlayer("b" + std::to_string(i++));
        store.AddScore("ghost-capture", player, score, "");
        store.AddScore("time-trial", player, score, "");
        store.AddScore("time-trial", player, score * 2, "");  // the latest moves its row
    }
    PGconn* conn = PQconnectdb(store.Target().c_str());
    PGresult* r =
        PQexec(conn,
               "SELECT COUNT(*) FROM (SELECT board, version, services_key_bucket(key) AS bucket, COUNT(*) AS n "
               "FROM scores GROUP BY 1, 2, 3) s FULL JOIN (SELECT * FROM score_buckets WHERE rows <> 0) k "
               "ON s.board = k.board AND s.version = k.version AND s.bucket = k.bucket "
               "WHERE s.n IS DISTINCT FROM k.rows");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(conn);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);
    PQfinish(conn);
}

// A database left at the first schema (plain session tokens, no bucket
// counts) is brought up to date at start: its sessions still sign in and its
// ranks still hold.
TEST_F(PostgresServicesTest, AnOlderSchemaIsMigratedKeepingSessionsAndRanks) {
    auto [player, token] = SignIn();
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 9})", token).status, 200);
    auto [rival, rivalToken] = SignIn();
    ASSERT_EQ(Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 12})", rivalToken).status, 200);
    std::string target = services->Store().Target();
    client.reset();
    services->Stop();
    const std::string plain(64, 'b');
    PGconn* conn = PQconnectdb(target.c_str());
    PGresult* r =
        PQexec(conn, ("DROP TABLE ad_games; DROP TABLE ad_loads; DROP TABLE ad_banners; "
                      "DROP TABLE score_buckets; DROP FUNCTION services_key_bucket; DROP TABLE session_keys; "
                      "CREATE TABLE sessions (token TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id)); "
                      "INSERT INTO sessions VALUES ('" +
                      plain + "', '" + player +
                      "'); "
                      "UPDATE services_schema SET version = 1")
                         .c_str());
    ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);

    auto options = ServicesOptionsForTest();
    options.databaseFile = target;
    StartServer(options);
    auto [again, sameToken] = SignIn(plain);
    EXPECT_EQ(again, player);
    auto mine = Send("GET", "/v1/leaderboards/ghost-capture/scores/player", "", plain);
    EXPECT_EQ(mine.body["rank"], 1);
}

TEST_F(PostgresServicesTest, ADatabaseHoldingAnotherProgramsTablesIsRefused) {
    std::string target = testing_support::StoreTargetForTest();
    PGconn* conn = PQconnectdb(target.c_str());
    PQclear(PQexec(conn, "CREATE TABLE notes (id INTEGER)"));
    PQfinish(conn);
    auto options = ServicesOptionsForTest();
    options.databaseFile = target;
    server::ServicesServer foreign(options);
    try {
        foreign.Start();
        ADD_FAILURE() << "adopted";
    } catch (const server::DatabaseOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("not a services database"), std::string::npos) << e.what();
    }
}

TEST_F(PostgresServicesTest, NoServerAtStartIsAClearError) {
    auto options = ServicesOptionsForTest();
    options.databaseFile = "postgresql://postgres@127.0.0.1:1/none";
    server::ServicesServer unreachable(options);
    EXPECT_THROW(unreachable.Start(), server::DatabaseOpenError);
}

}  // namespace

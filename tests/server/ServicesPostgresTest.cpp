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

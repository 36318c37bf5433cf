// The leaderboard client against the services server: all ten operations,
// the probe and toasts before posting and reading the player's range, and
// what each fault makes of them.

#include "online/ServicesPartsFixture.h"

#include "game/online/LeaderboardsSample.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using testing_online::ServicesPartsTest;

// What the results screen does: post the score, then read the player's range.
engine::Task<std::optional<engine::LeaderboardScores>> PostThenReadRange(LeaderboardsSample* board) {
    // The range is read only after the upload has completed. The value of AddScore is dropped, so
    // an upload that ends with an empty result still goes on to the read.
    co_await board->AddScore(99, {});
    co_return co_await board->GetPlayerRange(20, true);
}

// Signs the player in and puts one LeaderboardsSample on an object in the world, pointed at the
// "ghost-capture" board. Tests change the fields of that component directly. SetUp may run more
// than once in a test, so it assigns everything it needs afresh.
class LeaderboardsSampleTest : public ServicesPartsTest {
protected:
    void SetUp() override {
        ServicesPartsTest::SetUp();
        SignInDirectly();
        board = world->CreateGameObject("Board")->AddComponent<LeaderboardsSample>();
        board->leaderboardId = "ghost-capture";
    }

    // Runs a task to its end and tells how it went.
    template <class T>
    std::string Finish(const engine::Task<T>& task) {
        // Failed() is asked only once the task is done. The error text stays in the returned
        // string so that a caller can search it for a code, as the "not_found" case does.
        if (!StepUntil([&] { return task.IsDone(); })) return "still running";
        return task.Failed() ? "failed: " + task.Error() : "ok";
    }

    // Belongs to an object in the world. A test that calls TearDown and SetUp itself must go on
    // through this member, since SetUp points it at a new component.
    LeaderboardsSample* board = nullptr;
};

// Each case runs one operation, checks the answer, and then checks that the journal holds just the
// request expected for it. The cases share one board and run in the listed order: GetVersions
// leaves the version id that the three cases after it put in their paths.
TEST_F(LeaderboardsSampleTest, EveryOperationAsksItsOwnEndpointAndReadsTheAnswer) {
    struct Case {
        const char* name;
        std::function<std::string()> run;  // "" when the result was as expected
        // The "?" is there even when the query is empty, because the loop below joins method,
        // path, "?" and query without a condition.
        std::string sent;                  // "METHOD /path?query" of the one request
    };
    // Used both to give the player a row up front and as the AddScore case itself, so the row
    // holds 30 points and this metadata whichever call wrote it last.
    auto score = [&] {
        engine::AddPlayerScoreOptions o;
        o.metadata = std::map<std::string, std::string>{{"Time", "00:00:42"}, {"Distance", "X"}};
        return board->AddScore(30, o);
    };
    // The player needs a row for the player-relative queries.
    {
        // The task is kept in a named variable because Finish takes it by reference and steps
        // frames until it ends.
        auto t = score();
        ASSERT_EQ(Finish(t), "ok");
        services->ClearJournal();
    }
    const std::vector<Case> cases = {
        {"AddScore",
         [&] {
             auto t = score();
             if (Finish(t) != "ok" || !t.Value()) return std::string("no entry");
             const auto& e = *t.Value();
             // Ranks count from 0. The seeded rows hold 41 and 17, so 30 lands between them at
             // rank 1.
             return e.playerId == Client().PlayerId() && e.score == 30 && e.rank == 1 &&
                            e.metadata.value_or("").find("00:00:42") != std::string::npos
                        ? ""
                        : "entry " + e.ToJson().dump();
         },
         "POST /v1/leaderboards/ghost-capture/scores?"},
        {"GetPlayerRange(20, true)",
         [&] {
             auto t = board->GetPlayerRange(20, true);
             if (Finish(t) != "ok" || !t.Value()) return std::string("no scores");
             const auto& r = t.Value()->results;
             // The player's row and the two seeded ones make three, highest score first, so Ember
             // leads. rfind with position 0 is a prefix test, which leaves whatever follows the
             // "#" open. The last row must carry metadata because the call asked for it.
             return r.size() == 3 && r[0].playerName.rfind("Ember#", 0) == 0 && r[2].metadata
                        ? ""
                        : t.Value()->ToJson().dump();
         },
         "GET /v1/leaderboards/ghost-capture/scores/player-range?rangeLimit=20&includeMetadata=true"},
        {"GetPlayerRange with nothing given passes nothing",
         [&] {
             auto t = board->GetPlayerRange(std::nullopt, std::nullopt);
             // With both arguments absent the query stays empty, and the rows then come back
             // without metadata. The checks run left to right, so the value is looked into only
             // after the task ended well and holds one.
             return Finish(t) == "ok" && t.Value() && !t.Value()->results.front().metadata ? "" : "wrong";
         },
         "GET /v1/leaderboards/ghost-capture/scores/player-range?"},
        {"GetScores",
         [&] {
             auto t = board->GetScores();
             return Finish(t) == "ok" && t.Value().total == 3 && t.Value().results.size() == 3 ? "" : "wrong";
         },
         "GET /v1/leaderboards/ghost-capture/scores?"},
        {"GetPaginatedScores",
         [&] {
             auto t = board->GetPaginatedScores(1, 1);
             // Offset 1 skips the top row at rank 0, and limit 1 stops after the next, which
             // leaves the single row at rank 1.
             return Finish(t) == "ok" && t.Value().offset == 1 && t.Value().results.size() == 1 &&
                            t.Value().results[0].rank == 1
                        ? ""
                        : "wrong";
         },
         "GET /v1/leaderboards/ghost-capture/scores?offset=1&limit=1"},
        {"GetPlayerScore",
         [&] {
             auto t = board->GetPlayerScore();
             return Finish(t) == "ok" && t.Value().playerId == Client().PlayerId() ? "" : "wrong";
         },
         "GET /v1/leaderboards/ghost-capture/scores/player?"},
        {"GetScoresByPlayerIds",
         [&] {
             auto t = board->GetScoresByPlayerIds({"seed-wick", "nobody"});
             // An id without a row does not fail the call: the known player comes back in results
             // and the other id is listed in notFound.
             return Finish(t) == "ok" && t.Value().results.size() == 1 &&
                            t.Value().notFound == std::vector<std::string>{"nobody"}
                        ? ""
                        : "wrong";
         },
         "POST /v1/leaderboards/ghost-capture/scores/players?"},
        {"GetVersions",
         [&] {
             auto t = board->GetVersions();
             // The operation is judged by its side effect: it stores the version id on the board,
             // and the version queries that follow take it from there.
             return Finish(t) == "ok" && board->versionId == "season-1" ? "" : "wrong";
         },
         "GET /v1/leaderboards/ghost-capture/versions?"},
        {"GetVersionScores",
         [&] {
             auto t = board->GetVersionScores();
             // The version has a board of its own with one row, against three on the live board,
             // so a total of 1 shows that the scores came from the version.
             return Finish(t) == "ok" && t.Value().versionId == "season-1" && t.Value().total == 1 ? "" : "wrong";
         },
         "GET /v1/leaderboards/ghost-capture/versions/season-1/scores?"},
        {"GetPaginatedVersionScores",
         [&] {
             auto t = board->GetPaginatedVersionScores(0, 5);
             return Finish(t) == "ok" && t.Value().limit == 5 ? "" : "wrong";
         },
         "GET /v1/leaderboards/ghost-capture/versions/season-1/scores?offset=0&limit=5"},
        {"GetPlayerVersionScore: the player has no row in that version",
         [&] {
             auto t = board->GetPlayerVersionScore();
             // A missing row is an error here, not an empty result. The request still goes out, so
             // this case expects one in the journal like the others.
             return Finish(t).find("not_found") != std::string::npos ? "" : "wrong";
         },
         "GET /v1/leaderboards/ghost-capture/versions/season-1/scores/player?"},
    };
    // The order of the cases matters, as the version id found by one is used by later ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services->ClearJournal();
        EXPECT_EQ(c.run(), "");
        std::vector<std::string> sent;
        // Requests to "/" are connectivity probes and do not count as the operation's own. Entries
        // marked with a fault are left out as well.
        for (const auto& e : Journal())
            if (e.path != "/" && e.fault.empty()) sent.push_back(e.method + " " + e.path + "?" + e.query);
        // Comparing whole lists also catches an operation that sends its request twice or asks a
        // second endpoint on the way.
        EXPECT_EQ(sent, std::vector<std::string>{c.sent});
        EXPECT_TRUE(Toasts().empty());
    }
}

// Each case posts 99 and then reads the range under one fault script. The rules match paths under
// /v1/, so the probe to "/" still succeeds and the operation itself meets the fault. Only the
// offline script stops the probe, and then no operation is sent at all.
TEST_F(LeaderboardsSampleTest, PostingAndReadingTheRangeUnderFaults) {
    struct Case {
        const char* name;
        // A JSON script for the services server, or an empty string for no fault.
        const char* faults;
        const char* outcome;  // of AddScore then GetPlayerRange: "ok", "none" (no connection) or "failed"
        std::vector<std::string> toasts;
        std::vector<std::string> sent;
        bool stored;  // the score reached the board
    };
    // Written as Sent() reports a request, method and path without the query.
    const std::string probe = "GET /", add = "POST /v1/leaderboards/ghost-capture/scores",
                      range = "GET /v1/leaderboards/ghost-capture/scores/player-range";
    const std::vector<Case> cases = {
        {"online", "", "ok", {}, {probe, add, probe, range}, true},
        {"slow",
         R"({"rules": [{"method": "*", "path": "/v1/*", "delayMs": 100}]})",
         "ok",
         {},
         {probe, add, probe, range},
         true},
        // The results screen without a connection: two toasts in a row, nothing sent.
        {"offline",
         R"({"offline": true})",
         "none",
         {"No Internet the score will not be Uploaded", "No Internet the score will not be Retrieved"},
         {probe, probe},
         false},
        {"error status",
         R"({"rules": [{"method": "*", "path": "/v1/leaderboards/*", "status": 503}]})",
         "failed",
         {},
         {probe, add, probe, range},
         false},
        {"dropped",
         R"({"rules": [{"method": "*", "path": "/v1/leaderboards/*", "drop": true}]})",
         "failed",
         {},
         {probe, add, probe, range},
         false},
        {"hang",
         R"({"rules": [{"method": "*", "path": "/v1/leaderboards/*", "hang": true, "hangMs": 5000}]})",
         "failed",
         {},
         {probe, add, probe, range},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services->ClearFaults();
        // Tests the first character, so the empty script of the "online" case is not handed over.
        if (*c.faults) Faults(c.faults);
        services->ClearJournal();
        auto added = board->AddScore(99, {});
        StepUntil([&] { return added.IsDone(); });
        auto range_ = board->GetPlayerRange(20, true);
        StepUntil([&] { return range_.IsDone(); });
        // Having no connection is not a failure: in the "none" case both tasks end normally with
        // an empty optional. Only the "failed" cases may report an error.
        for (bool failed : {added.Failed(), range_.Failed()}) EXPECT_EQ(failed, std::string(c.outcome) == "failed");
        if (std::string(c.outcome) == "ok") {
            EXPECT_TRUE(added.Value().has_value());
            EXPECT_TRUE(range_.Value().has_value());
        }
        if (std::string(c.outcome) == "none") {
            EXPECT_FALSE(added.Value().has_value());
            EXPECT_FALSE(range_.Value().has_value());
        }
        // The order counts: offline, the upload's toast comes before the range's.
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(Sent(), c.sent);
        // The faults go before the board is looked at, or they would hit the lookup too. The
        // lookup sends a request of its own, so it has to come after the check of Sent().
        services->ClearFaults();
        auto mine = Client().GetPlayerScoreAsync("ghost-capture");
        StepUntil([&] { return mine.IsDone(); });
        // Without a row the lookup fails, which makes the left side false before the value is
        // read. A stored 99 makes it true.
        EXPECT_EQ(!mine.Failed() && mine.Value().score == 99, c.stored);
        // Start the next case without the row, and with the toasts hidden.
        if (c.stored) {
            // Called in a pair, so the TearDown that the test framework runs at the end still has
            // a SetUp to match.
            TearDown();
            SetUp();
        }
        for (const auto& t : toasts->toastsPool) t->gameObject()->SetActive(false);
    }
}

// The probe blocks the frame it runs in; a site that takes the connection and
// never answers stalls that frame for the probe's bound and no longer, even
// when the settings ask for more.
TEST_F(LeaderboardsSampleTest, AProbeThatHearsNothingStallsNoFrameLongerThanItsBound) {
    // Set well above the probe's own bound, so a stall that followed the settings would show up in
    // the timing below.
    engine::ConnectivityProbe::Settings().timeoutSeconds = 5.0;
    // The upload's probe is answered; the range's, sent from inside a frame, is held.
    Faults(R"({"rules": [{"method": "GET", "path": "/", "hang": true, "hangMs": 30000, "every": 2}]})");
    // The call runs the upload's probe at once, before any frame is timed. The range's probe runs
    // when the task resumes, inside one of the timed frames.
    auto results = PostThenReadRange(board);
    double longest = 0;
    // Gives up after 120 frames, so a task that never ends fails the assertion below and does not
    // hang the test.
    for (int i = 0; i < 120 && !results.IsDone(); ++i) {
        // Real time is measured here because Frames moves the world by a fake clock, which would
        // not show a stall.
        const auto start = std::chrono::steady_clock::now();
        Frames(1);
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ASSERT_TRUE(results.IsDone());
    ASSERT_FALSE(results.Failed()) << results.Error();
    // The held probe counts as no connection, so the read ends with an empty result and a toast
    // and does not fail.
    EXPECT_FALSE(results.Value().has_value());
    EXPECT_EQ(Toasts(), std::vector<std::string>{"No Internet the score will not be Retrieved"});
    // This lower bound proves that the held probe ran in a timed frame. Without it the upper bound
    // would also pass if no frame had stalled.
    EXPECT_GE(longest, 0.9 * engine::ConnectivityProbe::kLongestSeconds) << "the held probe ran inside a frame";
    // The allowance is for a loaded machine's scheduling, not for the probe.
    EXPECT_LT(longest, engine::ConnectivityProbe::kLongestSeconds + 0.25);
}

// An empty list offers no version to choose, so the task fails. The id already on the component
// must survive that, since the version queries go on using it.
TEST_F(LeaderboardsSampleTest, VersionsOfAnEmptyListFailAndKeepTheVersionId) {
    board->leaderboardId = "empty-board";
    board->versionId = "from-scene";
    auto t = board->GetVersions();
    StepUntil([&] { return t.IsDone(); });
    EXPECT_TRUE(t.Failed());
    EXPECT_EQ(board->versionId, "from-scene");
}

TEST_F(LeaderboardsSampleTest, DebugLogsEachResultAsJson) {
    // The switch is on the component, so it is set before the call whose result should be logged.
    board->debug = true;
    auto t = board->GetScores();
    StepUntil([&] { return t.IsDone(); });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, R"("playerName":"Ember#)"));
}

// An id that would climb out of its path, a score that is not a number and a missing version are
// each refused before a request is made.
TEST_F(LeaderboardsSampleTest, BadRequestsFailLocallyAndSendNothing) {
    services->ClearJournal();
    board->leaderboardId = "../admin/faults";
    auto a = board->GetScores();
    // Restored right after the call, so the first task can only fail if it took the id when it was
    // started.
    board->leaderboardId = "ghost-capture";
    auto b = board->AddScore(std::nan(""), {});
    auto c = board->GetVersionScores();  // no version yet
    // A few frames are enough, as a local refusal waits for no answer.
    Frames(5);
    EXPECT_TRUE(a.Failed());
    EXPECT_TRUE(b.Failed());
    EXPECT_TRUE(c.Failed());
    std::vector<std::string> sent;
    // Probes to "/" are allowed, since an operation may test the connection before it refuses its
    // arguments.
    for (const auto& e : Journal())
        if (e.path != "/") sent.push_back(e.path);
    EXPECT_TRUE(sent.empty());
}

}  // namespace

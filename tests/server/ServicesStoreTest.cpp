/*
 * Drives the leaderboard and settings store through its own calls and checks what it reads back:
 * ranks, pages, ranges around a player, lookups by player list, and the loading of seeds. A test
 * opens a store, applies a seed first because the boards come from it, then creates players, posts
 * scores and compares the rows. Tests that loop over cases open the store inside the loop, so no
 * case sees rows of the one before. When the database a run asks for is missing, the test is
 * skipped rather than failed.
 */
#include "server/FaultScript.h"
#include "server/ServicesError.h"
#include "server/ServicesStore.h"

#include <gtest/gtest.h>

#include "support/StoreTarget.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using server::ScoreEntry;
using server::ServicesStore;

// A store of its own on the store under test (SQLite in memory, or PostgreSQL).
#define OPEN_STORE(name)                                                                              \
    if (auto missing = testing_support::PostgresMissing(); !missing.empty()) GTEST_SKIP() << missing; \
    ServicesStore name(testing_support::StoreTargetForTest())

// Two boards share an order and differ in what they keep, and two share the keep policy and differ
// in order, so a wrong result points at one of the two settings.
nlohmann::json Boards() {
    return nlohmann::json::parse(R"({"leaderboards": [
        {"id": "best-high", "order": "descending", "keep": "best"},
        {"id": "best-low", "order": "ascending", "keep": "best"},
        {"id": "latest-high", "order": "descending", "keep": "latest"}]})");
}

// Writes a row as "player@rank", so a single vector comparison checks the sequence and the rank
// numbers together and prints readably when it fails.
std::vector<std::string> Ids(const std::vector<ScoreEntry>& rows) {
    std::vector<std::string> ids;
    for (const auto& r : rows) ids.push_back(r.playerId + "@" + std::to_string(r.rank));
    return ids;
}

// Players a..e post in this order; what each board keeps and how it ranks.
TEST(ServicesStoreTest, BoardsRankByOrderKeepPolicyAndArrival) {
    struct Post {
        const char* player;
        double score;
    };
    // Both a and b post twice, a going down from 10 to 5 and b going up from 30 to 35, so each
    // keep policy has one repost to take and one to refuse. The equal scores of c and d test
    // arrival order.
    const std::vector<Post> posts = {{"a", 10}, {"b", 30}, {"c", 20}, {"a", 5}, {"d", 20}, {"e", 40}, {"b", 35}};
    struct Case {
        const char* board;
        std::vector<std::string> order;  // player@rank, best first
        // Tells best-high from latest-high: a is last on both, with a kept 10 or a latest 5, so
        // the order alone would not show which policy was used.
        double scoreOfA;
    };
    // On best-low the kept scores are a 5, c 20, d 20, b 30 and e 40: b's later 35 is worse there
    // and must not replace the 30.
    const Case cases[] = {
        // A lower score does not replace a's 10; c and d tie at 20, c came first.
        {"best-high", {"e@0", "b@1", "c@2", "d@3", "a@4"}, 10},
        {"best-low", {"a@0", "c@1", "d@2", "b@3", "e@4"}, 5},
        // The latest post stands, worse or not.
        {"latest-high", {"e@0", "b@1", "c@2", "d@3", "a@4"}, 5},
    };
    for (const auto& c : cases) {
        // The macro expands to an if statement and a declaration, so it needs a braced block
        // around it. A skip returns from the whole test, not just from this case.
        OPEN_STORE(store);
        store.ApplySeed(Boards());
        std::map<std::string, std::string> ids;
        // The store hands out the player ids, so the letters of the table are mapped to ids for
        // posting and back to letters for comparing.
        for (const char* p : {"a", "b", "c", "d", "e"}) ids[p] = store.CreatePlayer(p);
        std::map<std::string, std::string> names;
        for (auto& [k, v] : ids) names[v] = k;
        for (const auto& p : posts) store.AddScore(c.board, ids[p.player], p.score, "");

        auto page = store.Scores(c.board, ServicesStore::kLiveVersion, 0, 100);
        // Seven posts by five players leave five rows, because a second post by the same player
        // changes or keeps that player's row and adds none.
        EXPECT_EQ(page.total, 5) << c.board;
        std::vector<std::string> order;
        for (const auto& r : page.results) order.push_back(names[r.playerId] + "@" + std::to_string(r.rank));
        EXPECT_EQ(order, c.order) << c.board;
        // Ranks of single rows (kept in memory) agree with the board's order (read from the table).
        for (const auto& r : page.results) {
            EXPECT_EQ(store.PlayerScore(c.board, ServicesStore::kLiveVersion, r.playerId)->rank, r.rank) << c.board;
        }
        auto a = store.PlayerScore(c.board, ServicesStore::kLiveVersion, ids["a"]);
        ASSERT_TRUE(a) << c.board;
        EXPECT_EQ(a->score, c.scoreOfA) << c.board;
        // a's 5 is the lowest score, which is rank 0 where low is better. On the two descending
        // boards a comes last of five, at rank 4.
        EXPECT_EQ(a->rank, c.board == std::string("best-low") ? 0 : 4) << c.board;
        // The player was created as "a", and the row's name goes on with '#' and more text. Just
        // the fixed start is compared.
        EXPECT_EQ(a->playerName.substr(0, 2), "a#") << c.board;
    }
}

// Ranks of single rows agree with a plain sort of the board however the
// scores fall: both signs, both zeros, neighbours a bit apart, edges of
// 2^-8 steps, the extremes, ties; also once the board became a version.
TEST(ServicesStoreTest, RanksAgreeWithTheBoardsOrderAcrossSignsZerosAndNeighbours) {
    // -0.0 and 0.0 compare equal in C++, so they are a tie and the -0.0, posted first, has to come
    // first in both directions. Ranking by the bits of the number would split them. 1.0, 256 and
    // -3.5 appear twice for ordinary ties, and the nextafter values differ from their neighbours
    // in the last bit alone.
    const std::vector<double> scores = {1.0,        std::nextafter(1.0, 2.0),
                                        1.00390625, std::nextafter(1.00390625, 0.0),
                                        -0.0,       0.0,
                                        -3.5,       -1e300,
                                        1e300,      255.9,
                                        256,        1e-300,
                                        -1e-300,    1.0,
                                        256,        -3.5};
    // Each player posts once before the ranks are compared, so the keep policy plays no part in
    // them; the two boards are here for their opposite directions.
    for (const char* board : {"latest-high", "best-low"}) {
        OPEN_STORE(store);
        store.ApplySeed(Boards());
        // board is a char pointer, and comparing it with a literal directly would compare
        // addresses, hence the std::string.
        const bool high = board == std::string("latest-high");
        std::vector<std::pair<double, std::string>> expected;  // (score, player), in arrival order
        for (std::size_t i = 0; i < scores.size(); ++i) {
            // The list has to be built in posting order, because the stable sort below keeps equal
            // scores in the order they were added, which is the tie rule expected of the store.
            expected.emplace_back(scores[i], store.CreatePlayer("p" + std::to_string(i)));
            store.AddScore(board, expected.back().second, scores[i], "");
        }
        // Better first; of equal scores the one posted first.
        std::stable_sort(expected.begin(), expected.end(),
                         [high](const auto& a, const auto& b) { return high ? a.first > b.first : a.first < b.first; });
        for (const char* version : {"", "season-9"}) {
            // The first pass reads the board while its scores are live. The second archives it
            // under a name and expects the same players at the same ranks from that version, so
            // the archiving must not come before the first pass.
            if (*version != '\0') store.ArchiveVersion(board, version);
            auto page = store.Scores(board, version, 0, 100);
            ASSERT_EQ(page.results.size(), expected.size()) << board << version;
            for (std::size_t rank = 0; rank < expected.size(); ++rank) {
                EXPECT_EQ(page.results[rank].playerId, expected[rank].second) << board << version << " rank " << rank;
                // The page and the single-row lookup are both held against the sorted list, so a
                // tie or a zero that one of them orders differently is reported with its rank or
                // score.
                auto row = store.PlayerScore(board, version, expected[rank].second);
                ASSERT_TRUE(row);
                EXPECT_EQ(row->rank, static_cast<std::int64_t>(rank))
                    << board << version << " score " << expected[rank].first;
            }
        }
        // The live board starts empty again.
        store.AddScore(board, expected[0].second, 7, "");
        // On latest-high this player held 1e300. Were the old rows still live, a 7 would stand
        // behind 256, 256 and 255.9 at rank 3, so rank 0 shows that archiving emptied the board.
        EXPECT_EQ(store.PlayerScore(board, "", expected[0].second)->rank, 0) << board;
    }
}

TEST(ServicesStoreTest, PlayerRangeTakesUpToTheLimitOnEachSide) {
    OPEN_STORE(store);
    store.ApplySeed(Boards());
    std::vector<std::string> players;
    for (int i = 0; i < 10; ++i) {
        players.push_back(store.CreatePlayer("p" + std::to_string(i)));
        store.AddScore("best-high", players.back(), 100 - i, "");  // player i has rank i
    }
    struct Case {
        int player;
        int limit;
        // First and last rank are both included, which is why the expected size below adds one.
        int firstRank;
        int lastRank;
    };
    // The limit counts rows on each side of the player, and a side that runs off the board is cut,
    // not made up for on the other: rank 0 with limit 3 gives ranks 0 to 3, four rows and not
    // seven. Limit 0 gives the player's row alone, and 100 the whole board.
    const Case cases[] = {{5, 2, 3, 7}, {0, 3, 0, 3}, {9, 3, 6, 9}, {4, 0, 4, 4}, {4, 100, 0, 9}};
    for (const auto& c : cases) {
        auto rows = store.PlayerRange("best-high", "", players[c.player], c.limit);
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), static_cast<std::size_t>(c.lastRank - c.firstRank + 1)) << c.player << "/" << c.limit;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            EXPECT_EQ((*rows)[i].rank, c.firstRank + static_cast<int>(i));
            EXPECT_EQ((*rows)[i].playerId, players[static_cast<std::size_t>(c.firstRank) + i]);
        }
    }
    // A player who exists but has no score on the board gives no value at all, which differs from
    // an empty list.
    EXPECT_FALSE(store.PlayerRange("best-high", "", store.CreatePlayer("nobody"), 5));
}

TEST(ServicesStoreTest, ScoresOfPlayersComeInRankOrderWithTheMissingNamed) {
    OPEN_STORE(store);
    store.ApplySeed(Boards());
    auto a = store.CreatePlayer("a");
    auto b = store.CreatePlayer("b");
    store.AddScore("best-high", a, 1, "");
    store.AddScore("best-high", b, 2, "");
    std::vector<std::string> notFound;
    // The request names a before b, yet the rows come by rank, b with 2 before a with 1. The
    // unknown id ends up in notFound and does not make the call fail.
    auto rows = store.ScoresOfPlayers("best-high", "", {a, "ghost", b}, notFound);
    EXPECT_EQ(Ids(rows), (std::vector<std::string>{b + "@0", a + "@1"}));
    EXPECT_EQ(notFound, std::vector<std::string>{"ghost"});
}

TEST(ServicesStoreTest, BadSeedsAreRefusedAndChangeNothing) {
    // Pairs a seed with a fragment of the message it must give, so a refusal for some other reason
    // does not pass as the expected one.
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "must be an object"},
        {R"({"leaderbords": []})", "unknown member"},
        {R"({"leaderboards": [{"name": "no id"}]})", "\"id\" is missing"},
        {R"({"leaderboards": [{"id": "a b"}]})", "bad \"id\""},
        {R"({"leaderboards": [{"id": "x", "order": "up"}]})", "\"order\""},
        {R"({"leaderboards": [{"id": "x", "keep": "all"}]})", "\"keep\""},
        {R"({"leaderboards": [{"id": "x", "scores": [{"playerId": "s", "playerName": "S", "score": "1"}]}]})",
         "finite number"},
        {R"({"leaderboards": [{"id": "x", "scores": [{"playerId": "s", "playerName": "S#1", "score": 1}]}]})", "'#'"},
        {R"({"leaderboards": [{"id": "x", "scores": [{"playerId": "s", "playerName": "S", "score": 1,
             "metadata": {"Time": 1}}]}]})",
         "must be a text"},
        {R"({"settings": {"nested": {"a": 1}}})", "write JSON values as text"},
        {R"({"settings": {"nothing": null}})", "must be a number"},
    };
    for (const auto& [text, message] : cases) {
        OPEN_STORE(store);
        try {
            store.ApplySeed(nlohmann::json::parse(text));
            // Reached when ApplySeed throws nothing. ADD_FAILURE does not end the test, so the
            // checks below and the remaining cases still run.
            ADD_FAILURE() << "accepted " << text;
        } catch (const server::ServicesError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << " gave " << e.what();
        }
        // Several seeds are in order up to a bad score or metadata entry. Board x must not be left
        // behind from the part read before the error.
        EXPECT_FALSE(store.HasLeaderboard("x")) << text;
        EXPECT_TRUE(store.Settings().empty()) << text;
    }
}

TEST(ServicesStoreTest, ShippedSeedHoldsTheBoardsAndTheStoreVersionRecord) {
    OPEN_STORE(store);
    store.ApplySeed(server::LoadJsonFile(std::filesystem::path(LANTERN_CONTENT_DIR) / "services" / "seed.json"));
    EXPECT_TRUE(store.HasLeaderboard("ghost-capture"));
    EXPECT_TRUE(store.HasLeaderboard("my-first-leaderboard"));
    // The setting is a text that itself holds JSON, so it is parsed a second time here. That fits
    // the rule in the test above that JSON values are written as text.
    auto record = nlohmann::json::parse(store.Settings().at("storeVersion").get<std::string>());
    for (const char* entry : {"appStoreData", "playStoreData"}) {
        for (const char* member : {"gameName", "appVersion", "buildVersion", "storeURL", "description"}) {
            // operator[] on a non-const JSON value adds a null for a missing key, so an absent
            // member fails this check by name instead of throwing.
            EXPECT_TRUE(record[entry][member].is_string()) << entry << "." << member;
        }
    }
}

TEST(ServicesStoreTest, ReapplyingTheSeedKeepsWhatPlayChanged) {
    auto seed = nlohmann::json::parse(R"({"leaderboards": [{"id": "x", "scores": [
        {"playerId": "seed-a", "playerName": "A", "score": 5}]}]})");
    OPEN_STORE(store);
    store.ApplySeed(seed);
    store.AddScore("x", "seed-a", 9, "");
    // The second run must neither put the seed's 5 back over the 9 nor add another row for seed-a.
    store.ApplySeed(seed);
    auto page = store.Scores("x", "", 0, 10);
    ASSERT_EQ(page.total, 1);
    EXPECT_EQ(page.results[0].score, 9);
}

}  // namespace

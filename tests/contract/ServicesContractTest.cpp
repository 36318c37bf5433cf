// The services client and the server read and write the same records on
// the same paths: each record the server writes is read back by the client,
// and every path the client sends has a route on the server.
#include "contract/ServicesContract.h"
#include "engine/services/GameServices.h"
#include "server/AdNetwork.h"
#include "server/Endpoint.h"
#include "server/FaultScript.h"
#include "server/RecordJson.h"
#include "server/Router.h"
#include "server/ServicesStore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace field = contract::field;
using nlohmann::json;

// Rows share one name and one timestamp, so they differ only in what the caller passes. Without
// the last argument the metadata is an empty string, which is not JSON text.
server::ScoreEntry Row(const std::string& id, std::int64_t rank, double score, const std::string& metadata = {}) {
    server::ScoreEntry e;
    e.playerId = id;
    e.playerName = "Wick#0042";
    e.rank = rank;
    e.score = score;
    e.metadata = metadata;
    e.updated = "2026-03-01T10:00:00.000Z";
    return e;
}

// The client keeps metadata as JSON text; the wire carries it as an object.
json Wire(json clientJson) {
    // Turns the text under the metadata key back into an object and leaves an entry without that
    // key as it is. An empty string there would make the parse throw, so "no metadata" has to mean
    // no key.
    auto fix = [](json& entry) {
        if (entry.contains(field::kMetadata))
            entry[field::kMetadata] = json::parse(entry[field::kMetadata].get<std::string>());
    };
    // A page or a list keeps its rows under the results key, while a single row is itself the
    // entry, so both shapes go through the same fix.
    if (clientJson.contains(field::kResults)) {
        for (auto& e : clientJson[field::kResults]) fix(e);
    } else {
        fix(clientJson);
    }
    return clientJson;
}

TEST(ServicesContract, EveryLeaderboardRecordTheServerWritesTheClientReadsBackUnchanged) {
    // One row with metadata and two without, with a fractional, a whole and a negative score, so
    // that each kind of number has to survive the trip.
    const std::vector<server::ScoreEntry> rows = {Row("p1", 0, 41.5, R"({"Time":"00:02:10","Distance":"X"})"),
                                                  Row("p2", 1, 12), Row("seed-ember", 2, -3.25)};
    // 20, 3 and 23 are all different, so one number coming out in the place of another changes the
    // page.
    server::ScorePage page{20, 3, 23, rows};
    struct Case {
        const char* record;
        json server;
        std::function<json(const json&)> clientRoundTrip;
    };
    const std::size_t max = 200;
    const std::vector<Case> cases = {
        {"row with metadata", server::EntryJson(rows[0], true),
         [](const json& j) { return engine::LeaderboardEntry::FromJson(j).ToJson(); }},
        {"row without metadata", server::EntryJson(rows[1], false),
         [](const json& j) { return engine::LeaderboardEntry::FromJson(j).ToJson(); }},
        {"page", server::PageJson(page, true),
         [&](const json& j) { return engine::LeaderboardScoresPage::FromJson(j, max).ToJson(); }},
        {"player range",
         {{field::kResults, server::EntriesJson(rows, true)}},
         [&](const json& j) { return engine::LeaderboardScores::FromJson(j, max).ToJson(); }},
        {"rows of players",
         {{field::kResults, server::EntriesJson(rows, false)}, {field::kNotFound, {"p9"}}},
         [&](const json& j) { return engine::LeaderboardScoresWithNotFound::FromJson(j, max).ToJson(); }},
    };
    for (const auto& c : cases) {
        // Through text, as it travels.
        json received = json::parse(c.server.dump());
        // Whole objects are compared, so a key the client drops, adds or renames fails as surely
        // as a changed value. Only the client's side goes through Wire, because the server's JSON
        // already holds metadata as an object.
        EXPECT_EQ(Wire(c.clientRoundTrip(received)), c.server) << c.record;
    }

    // The braces decide the shape: {{key, value}} is an object with one pair, and two of those
    // side by side become an array. The order of that array must survive, season-2 before
    // season-1.
    json versions = {{field::kVersions, {{{field::kId, "season-2"}}, {{field::kId, "season-1"}}}}};
    auto read = engine::LeaderboardVersions::FromJson(versions, max);
    ASSERT_EQ(read.results.size(), 2u);
    EXPECT_EQ(read.results[0].id, "season-2");
    EXPECT_EQ(read.results[1].id, "season-1");
}

TEST(ServicesContract, ARecordMissingAFieldTheContractNamesIsABadAnswer) {
    json entry = server::EntryJson(Row("p1", 0, 1), false);
    for (const char* name : {field::kPlayerId, field::kPlayerName, field::kRank, field::kScore}) {
        // Each round cuts from a fresh copy, so exactly one field is missing at a time and the
        // failure can be laid to that name.
        json cut = entry;
        cut.erase(name);
        // The JSON library's own exceptions do not derive from std::runtime_error, so a raw lookup
        // error escaping FromJson would fail here. The reader has to raise its own error.
        EXPECT_THROW(engine::LeaderboardEntry::FromJson(cut), std::runtime_error) << name;
    }
}

// Walks the whole table of kinds, so a kind added to it is checked without touching this test.
TEST(ServicesContract, ErrorKindsHaveOneNameEachAndReadBackToThemselves) {
    std::set<std::string_view> names;
    for (const auto& [kind, name] : contract::kErrorKindNames) {
        // insert reports false in second when the name is already in the set. Two kinds sharing a
        // name could not both be read back.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(contract::Name(kind), name);
        EXPECT_EQ(contract::ErrorKindNamed(name), kind) << name;
        json error = server::ErrorJson(kind, "why");
        EXPECT_EQ(error[field::kError][field::kKind], std::string(name));
    }
    // An unknown name gives no kind at all, not some default one.
    EXPECT_EQ(contract::ErrorKindNamed("no_such_kind"), std::nullopt);
    // Statuses map to kinds by meaning: 431 (header fields too large) is TooLarge, and 502 falls
    // under Internal.
    EXPECT_EQ(contract::KindForStatus(431), contract::ErrorKind::TooLarge);
    EXPECT_EQ(contract::KindForStatus(502), contract::ErrorKind::Internal);
}

TEST(ServicesContract, EveryPathTheClientSendsHasARouteOnTheServer) {
    server::ServicesStore store;
    server::AdNetwork ads;
    server::Router router;
    server::AccountRoutes(router, store);
    server::BoardRoutes(router, store);
    server::SettingsRoutes(router, store);
    server::AdRoutes(router, ads, store);
    // The two hooks are stubs, because the test looks routes up and runs no handler.
    server::AdminRoutes(router, {[](server::FaultScript) {}, [] { return json::array(); }});
    // The list is kept by hand, so a new path is checked only once it is added here. The method
    // counts too: the player name path stands here for both GET and PUT.
    const std::vector<std::pair<const char*, std::string>> sent = {
        {"POST", contract::kSignInPath},
        {"GET", contract::kPlayerNamePath},
        {"PUT", contract::kPlayerNamePath},
        {"POST", contract::ScoresPath("ghost-capture")},
        {"GET", contract::ScoresPath("ghost-capture")},
        {"GET", contract::PlayerScorePath("ghost-capture")},
        {"GET", contract::PlayerRangePath("ghost-capture")},
        {"POST", contract::PlayersScoresPath("ghost-capture")},
        {"GET", contract::VersionsPath("ghost-capture")},
        {"GET", contract::VersionScoresPath("ghost-capture", "season-1")},
        {"GET", contract::VersionPlayerScorePath("ghost-capture", "season-1")},
        {"POST", contract::kConfigFetchPath},
        {"POST", contract::kAdsInitializePath},
        {"POST", contract::kAdsLoadPath},
        {"POST", contract::kAdsShowPath},
        {"POST", contract::kBannerLoadPath},
        {"POST", contract::kBannerShowPath},
        {"POST", contract::kBannerHidePath},
        {"PUT", contract::kAdminFaultsPath},
        {"DELETE", contract::kAdminFaultsPath},
        {"GET", contract::kAdminJournalPath},
    };
    for (const auto& [method, path] : sent) {
        // Find writes the matched parts into the request, so each lookup starts with a new one.
        server::HttpRequest req;
        req.method = method;
        req.path = path;
        EXPECT_NE(router.Find(req), nullptr) << method << " " << path;
    }
    // The ids come out of the path where the server looks for them.
    server::HttpRequest versioned;
    versioned.method = "GET";
    versioned.path = contract::VersionPlayerScorePath("ghost-capture", "season-1");
    ASSERT_NE(router.Find(versioned), nullptr);
    // Two ids give three matches, the ids starting at index 1. The size is asserted first, so the
    // indexing below stays in range.
    ASSERT_EQ(versioned.matches.size(), 3u);
    EXPECT_EQ(versioned.matches[1], "ghost-capture");
    EXPECT_EQ(versioned.matches[2], "season-1");
}

}  // namespace

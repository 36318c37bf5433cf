/*
 * Checks the answers of the site, player, leaderboard and config endpoints through a real HTTP
 * client. One large table sends good and bad requests and compares the status and the kind of
 * error; the tests after it follow a few requests in sequence and look at bodies, stored state and
 * the journal. Most calls need the token that SignIn gives, which Send passes on. The tests rely
 * on the fixture's seed, which holds the ghost-capture board, its season-1 version and the config
 * settings.
 */
#include "support/ServicesFixture.h"

#include <regex>
#include <string>

namespace {

using testing_support::ServicesTest;

// How a case presents itself: with no token, with the token from SignIn, with a token SignIn did
// not give, or with a real token under the wrong scheme.
enum class Auth { None, Signed, Unknown, NotBearer };

// One row of the endpoint table. Path and body are std::string because some rows join them from
// pieces or build them at run time, while the other texts are literals.
struct EndpointCase {
    const char* label;
    const char* method;
    std::string path;
    std::string body;
    Auth auth;
    int status;
    const char* kind;  // error kind expected, "" for a success
};

// Counts units, not bytes: a two-byte letter repeated 32 times gives 64 bytes but 32 letters. With
// n at 0 or below the result is empty.
std::string Repeat(const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

// dump() escapes control characters, so a name with a tab still arrives as valid JSON and is
// judged as a name. It throws on text that is not UTF-8, which is why that case writes its body by
// hand.
std::string NameBody(const std::string& name) { return nlohmann::json{{"name", name}}.dump(); }

// The common start of the board's paths; the cases append /scores or /versions to it.
const std::string kBoard = "/v1/leaderboards/ghost-capture";

// Every endpoint's answer to good and bad requests: the status, and for an
// error the kind of the error body.
TEST_F(ServicesTest, EndpointsAnswerGoodAndBadRequests) {
    std::string ids101 = "{\"playerIds\": [";
    // Puts a comma before every id but the first, giving "p0","p1" and so on up to "p100". That is
    // 101 ids, matching the limit of 100 that the page sizes are tested against.
    for (int i = 0; i < 101; ++i) ids101 += std::string(i ? "," : "") + "\"p" + std::to_string(i) + "\"";
    ids101 += "]}";
    // Well-formed JSON whose single field holds 71680 bytes, above the 65536 of 64 KiB, so only
    // its size can be the reason for the refusal.
    const std::string tooLarge = "{\"score\": 1, \"metadata\": {\"Time\": \"" + std::string(70 * 1024, 'x') + "\"}}";
    // Twenty arrays, one inside the other and all closed, so the brackets themselves are balanced.
    const std::string deep = std::string(20, '[') + std::string(20, ']');

    // Limits are tested from both sides where it matters: 32 letters pass and 33 do not, and a
    // page of 100 passes while 0 and 101 do not. The accented name is 64 bytes long and still
    // passes, so the limit counts letters. The literal with \xAE is split before "b" because b is
    // a hex digit and would be read as part of the escape. Those three bytes are U+202E, which
    // reverses the direction of text. 1e999 is valid JSON syntax but too large for a double.
    const EndpointCase cases[] = {
        {"site root", "GET", "/", "", Auth::None, 200, ""},
        {"store page", "GET", "/store", "", Auth::None, 200, ""},
        {"unknown path", "GET", "/v1/nothing-here", "", Auth::Signed, 404, "not_found"},
        {"admin is off", "PUT", "/admin/faults", R"({"offline": true})", Auth::None, 404, "not_found"},

        {"name without token", "GET", "/v1/player/name", "", Auth::None, 401, "not_signed_in"},
        {"name with unknown token", "GET", "/v1/player/name", "", Auth::Unknown, 401, "not_signed_in"},
        {"name with basic auth", "GET", "/v1/player/name", "", Auth::NotBearer, 401, "not_signed_in"},
        {"name", "GET", "/v1/player/name?generate=true", "", Auth::Signed, 200, ""},
        {"name, generate not a flag", "GET", "/v1/player/name?generate=perhaps", "", Auth::Signed, 400, "bad_request"},
        {"set name", "PUT", "/v1/player/name", NameBody("Player_12"), Auth::Signed, 200, ""},
        {"set name without token", "PUT", "/v1/player/name", NameBody("Player_12"), Auth::None, 401, "not_signed_in"},
        {"set 32 accented letters", "PUT", "/v1/player/name", NameBody(Repeat("\xC3\xA9", 32)), Auth::Signed, 200, ""},
        {"set 33 letters", "PUT", "/v1/player/name", NameBody(std::string(33, 'a')), Auth::Signed, 400, "bad_request"},
        {"set empty name", "PUT", "/v1/player/name", NameBody(""), Auth::Signed, 400, "bad_request"},
        {"set name with control", "PUT", "/v1/player/name", NameBody("a\tb"), Auth::Signed, 400, "bad_request"},
        {"set name with override", "PUT", "/v1/player/name", NameBody("a\xE2\x80\xAE" "b"), Auth::Signed, 400,
         "bad_request"},
        {"set name with hash", "PUT", "/v1/player/name", NameBody("a#1"), Auth::Signed, 400, "bad_request"},
        {"set name not UTF-8", "PUT", "/v1/player/name", "{\"name\": \"a\xFF\"}", Auth::Signed, 400, "bad_request"},
        {"set name a number", "PUT", "/v1/player/name", R"({"name": 42})", Auth::Signed, 400, "bad_request"},
        {"set name missing", "PUT", "/v1/player/name", R"({})", Auth::Signed, 400, "bad_request"},
        {"body not JSON", "PUT", "/v1/player/name", "name=a", Auth::Signed, 400, "bad_request"},
        {"body an array", "PUT", "/v1/player/name", R"(["a"])", Auth::Signed, 400, "bad_request"},
        {"body nested deeply", "PUT", "/v1/player/name", deep, Auth::Signed, 400, "bad_request"},

        {"add score", "POST", kBoard + "/scores", R"({"score": 7, "metadata": {"Time": "00:01:15.5000000"}})",
         Auth::Signed, 200, ""},
        {"add score without token", "POST", kBoard + "/scores", R"({"score": 7})", Auth::None, 401, "not_signed_in"},
        {"add score as text", "POST", kBoard + "/scores", R"({"score": "7"})", Auth::Signed, 400, "bad_request"},
        {"add score missing", "POST", kBoard + "/scores", R"({"metadata": {}})", Auth::Signed, 400, "bad_request"},
        {"add score overflowing", "POST", kBoard + "/scores", R"({"score": 1e999})", Auth::Signed, 400,
         "bad_request"},
        {"metadata with a number", "POST", kBoard + "/scores", R"({"score": 1, "metadata": {"Time": 5}})",
         Auth::Signed, 400, "bad_request"},
        {"metadata an array", "POST", kBoard + "/scores", R"({"score": 1, "metadata": ["Time"]})", Auth::Signed, 400,
         "bad_request"},
        {"score for a version", "POST", kBoard + "/scores", R"({"score": 1, "versionId": "season-1"})", Auth::Signed,
         400, "bad_request"},
        {"body over 64 KiB", "POST", kBoard + "/scores", tooLarge, Auth::Signed, 413, "too_large"},
        {"unknown leaderboard", "POST", "/v1/leaderboards/nope/scores", R"({"score": 1})", Auth::Signed, 404,
         "not_found"},
        {"bad leaderboard id", "POST", "/v1/leaderboards/bad;id/scores", R"({"score": 1})", Auth::Signed, 400,
         "bad_request"},
        {"long leaderboard id", "GET", "/v1/leaderboards/" + std::string(65, 'a') + "/scores", "", Auth::Signed, 400,
         "bad_request"},

        {"scores", "GET", kBoard + "/scores?offset=0&limit=100&includeMetadata=true", "", Auth::Signed, 200, ""},
        {"scores without token", "GET", kBoard + "/scores", "", Auth::None, 401, "not_signed_in"},
        {"scores limit 0", "GET", kBoard + "/scores?limit=0", "", Auth::Signed, 400, "bad_request"},
        {"scores limit 101", "GET", kBoard + "/scores?limit=101", "", Auth::Signed, 400, "bad_request"},
        {"scores negative offset", "GET", kBoard + "/scores?offset=-1", "", Auth::Signed, 400, "bad_request"},
        {"scores offset not a number", "GET", kBoard + "/scores?offset=1x", "", Auth::Signed, 400, "bad_request"},
        {"own score before any", "GET", kBoard + "/scores/player", "", Auth::Signed, 404, "not_found"},
        {"range before any", "GET", kBoard + "/scores/player-range?rangeLimit=20", "", Auth::Signed, 404,
         "not_found"},
        {"range limit 101", "GET", kBoard + "/scores/player-range?rangeLimit=101", "", Auth::Signed, 400,
         "bad_request"},
        {"range metadata not a flag", "GET", kBoard + "/scores/player-range?includeMetadata=yes", "", Auth::Signed,
         400, "bad_request"},
        {"scores of players", "POST", kBoard + "/scores/players", R"({"playerIds": ["seed-ember", "x"]})",
         Auth::Signed, 200, ""},
        {"scores of 101 players", "POST", kBoard + "/scores/players", ids101, Auth::Signed, 400, "bad_request"},
        {"scores of a bad id", "POST", kBoard + "/scores/players", R"({"playerIds": ["a b"]})", Auth::Signed, 400,
         "bad_request"},
        {"scores of no list", "POST", kBoard + "/scores/players", R"({"playerIds": "x"})", Auth::Signed, 400,
         "bad_request"},
        {"versions", "GET", kBoard + "/versions", "", Auth::Signed, 200, ""},
        {"version scores", "GET", kBoard + "/versions/season-1/scores", "", Auth::Signed, 200, ""},
        {"unknown version", "GET", kBoard + "/versions/season-9/scores", "", Auth::Signed, 404, "not_found"},
        {"bad version id", "GET", kBoard + "/versions/a.b/scores", "", Auth::Signed, 400, "bad_request"},
        {"own version score before any", "GET", kBoard + "/versions/season-1/scores/player", "", Auth::Signed, 404,
         "not_found"},

        {"config", "POST", "/v1/config/fetch",
         R"({"userAttributes": {"ghostCaptureMiniGameScore": 0}, "appAttributes": {"appVersion": "1.0.0"}})",
         Auth::Signed, 200, ""},
        {"config without attributes", "POST", "/v1/config/fetch", "", Auth::Signed, 200, ""},
        {"config without token", "POST", "/v1/config/fetch", "{}", Auth::None, 401, "not_signed_in"},
        {"config attributes a list", "POST", "/v1/config/fetch", R"({"userAttributes": [1]})", Auth::Signed, 400,
         "bad_request"},
        {"config attribute an object", "POST", "/v1/config/fetch", R"({"appAttributes": {"a": {"b": 1}}})",
         Auth::Signed, 400, "bad_request"},
    };

    for (const auto& c : cases) {
        // A fresh player per case, so no case sees another's score.
        auto [player, token] = SignIn();
        // NotBearer ends up with the empty string as well, but takes its own branch below and does
        // not use this value.
        std::string presented = c.auth == Auth::Signed    ? token
                                : c.auth == Auth::Unknown ? std::string(64, '0')
                                                          : std::string();
        Answer a;
        // Send is bypassed to set the header by hand. This branch always issues a GET and ignores
        // the row's method and body, so a NotBearer row has to be a GET. The token is a real one,
        // which leaves the scheme as the only thing to refuse.
        if (c.auth == Auth::NotBearer) {
            auto res = client->Get(c.path, {{"Authorization", "Basic " + token}});
            // Without an answer the result holds no response, and reading its status below would
            // be invalid.
            ASSERT_TRUE(res) << c.label;
            a.status = res->status;
            // With exceptions turned off, a body that is not JSON becomes a discarded value, so
            // the checks below still run and report the case by its label.
            a.body = nlohmann::json::parse(res->body, nullptr, false);
        } else {
            a = Send(c.method, c.path, c.body, presented);
        }
        EXPECT_EQ(a.status, c.status) << c.label << ": " << a.body.dump();
        if (*c.kind != '\0') {
            EXPECT_EQ(ErrorKind(a), c.kind) << c.label << ": " << a.body.dump();
            // Looked at only after an error is expected: besides its kind, each error must carry a
            // message in text.
            EXPECT_TRUE(a.body["error"]["message"].is_string()) << c.label;
        } else {
            // A success must not carry an error body, whatever its status says.
            EXPECT_EQ(ErrorKind(a), "") << c.label << ": " << a.body.dump();
        }
    }
}

TEST_F(ServicesTest, JournalRecordsEveryRequestWithItsStatusAndBody) {
    auto [player, token] = SignIn();
    Send("PUT", "/v1/player/name", NameBody("Wick"), token);
    Send("GET", "/v1/nothing?x=1", "", token);
    // 71680 spaces, again over the limit; the body is refused for its size before its content
    // matters.
    Send("POST", kBoard + "/scores", std::string(70 * 1024, ' '), token);

    auto journal = services->Journal();
    // Four entries: the sign-in made by SignIn() and the three sends above. ASSERT is used because
    // the lines below index into the list.
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].path, "/v1/auth/anonymous");
    EXPECT_EQ(journal[0].status, 200);
    EXPECT_EQ(journal[1].method, "PUT");
    EXPECT_EQ(journal[1].body, NameBody("Wick"));
    EXPECT_EQ(journal[1].status, 200);
    // The journal splits the target at the question mark: "/v1/nothing?x=1" gives the path
    // "/v1/nothing" and the query "x=1".
    EXPECT_EQ(journal[2].path, "/v1/nothing");
    EXPECT_EQ(journal[2].query, "x=1");
    EXPECT_EQ(journal[2].status, 404);
    EXPECT_EQ(journal[3].status, 413);
    // An oversized request is recorded, but no more than 200 bytes of its body are kept.
    EXPECT_LE(journal[3].body.size(), 200u);
    services->ClearJournal();
    EXPECT_TRUE(services->Journal().empty());
}

TEST_F(ServicesTest, SignInWithStoredTokenGivesTheSamePlayer) {
    auto [player, token] = SignIn();
    // Two empty ids would compare equal below and hide a failed sign-in.
    ASSERT_FALSE(player.empty());
    // The token goes along as it does on any other call; sign-in takes it as proof of who the
    // player is and gives the same token back.
    auto again = Send("POST", "/v1/auth/anonymous", "", token);
    EXPECT_EQ(again.body["playerId"], player);
    EXPECT_EQ(again.body["sessionToken"], token);
    EXPECT_EQ(again.body["created"], false);

    // A token the server never gave out (a wiped server, say) makes a new player.
    auto stranger = Send("POST", "/v1/auth/anonymous", "", std::string(64, 'f'));
    // Sign-in does not answer 401 to a token it does not know, as the name endpoint does;
    // otherwise a client with an outdated token could not get back in.
    EXPECT_EQ(stranger.body["created"], true);
    EXPECT_NE(stranger.body["playerId"], player);
    EXPECT_NE(stranger.body["sessionToken"], token);
}

TEST_F(ServicesTest, NameIsGeneratedOnceOnAskAndSetNamesCarryThePlayersNumber) {
    auto [player, token] = SignIn();
    // Reading the name without generate leaves it null and creates nothing.
    EXPECT_TRUE(Send("GET", "/v1/player/name", "", token).body["name"].is_null());

    // Turning the JSON value into a std::string throws when it is null, so a name that was not
    // generated fails the test here.
    std::string generated = Send("GET", "/v1/player/name?generate=true", "", token).body["name"];
    std::smatch m;
    // The match results point into the generated string, so that string has to be a variable that
    // outlives them.
    ASSERT_TRUE(std::regex_match(generated, m, std::regex("([A-Za-z]+)#([0-9]{4})"))) << generated;
    // Kept as text so that leading zeros survive: "Abc#0412" gives "0412", where an integer would
    // give 412.
    std::string number = m[2];
    // Asking again must return the stored name and not draw a new one, with the flag or without
    // it.
    EXPECT_EQ(Send("GET", "/v1/player/name?generate=true", "", token).body["name"], generated);
    EXPECT_EQ(Send("GET", "/v1/player/name", "", token).body["name"], generated);

    // The stored form differs from what the game sent, as the game expects.
    auto set = Send("PUT", "/v1/player/name", NameBody("Player_12"), token);
    // The number stays with the player when the name changes: if "#0412" was generated, setting
    // "Player_12" stores "Player_12#0412".
    EXPECT_EQ(set.body["name"], "Player_12#" + number);
    EXPECT_EQ(Send("GET", "/v1/player/name", "", token).body["name"], "Player_12#" + number);

    // A refused name leaves the stored one alone.
    Send("PUT", "/v1/player/name", NameBody(std::string(40, 'z')), token);
    EXPECT_EQ(Send("GET", "/v1/player/name", "", token).body["name"], "Player_12#" + number);
}

TEST_F(ServicesTest, ScoresCarryTheirMetadataOnlyWhenAskedFor) {
    auto [player, token] = SignIn();
    auto added = Send("POST", kBoard + "/scores", R"({"score": 7, "metadata": {"Time": "00:01:15.5000000", "Distance": "X"}})", token);
    // The fields below are only there on success, so the test stops here if the score was refused.
    ASSERT_EQ(added.status, 200);
    EXPECT_EQ(added.body["playerId"], player);
    EXPECT_EQ(added.body["score"], 7.0);
    // Ranks count from 0, so the only score on the board has rank 0.
    EXPECT_EQ(added.body["rank"], 0);
    EXPECT_EQ(added.body["metadata"]["Time"], "00:01:15.5000000");

    auto bare = Send("GET", kBoard + "/scores/player-range?rangeLimit=20", "", token);
    // The live board holds this player's score alone, so a range of 20 around the player still
    // gives one row. It also guards the index used next.
    ASSERT_EQ(bare.body["results"].size(), 1u);
    EXPECT_FALSE(bare.body["results"][0].contains("metadata"));
    auto rich = Send("GET", kBoard + "/scores/player-range?rangeLimit=20&includeMetadata=true", "", token);
    // The whole metadata object is compared, so a field lost or added on the way would show.
    EXPECT_EQ(rich.body["results"][0]["metadata"], (nlohmann::json{{"Time", "00:01:15.5000000"}, {"Distance", "X"}}));
    // Signed in but never named: rows still show a name.
    EXPECT_FALSE(rich.body["results"][0]["playerName"].get<std::string>().empty());
}

TEST_F(ServicesTest, VersionsListNewestFirstAndServeTheirOwnScores) {
    auto [player, token] = SignIn();
    Send("POST", kBoard + "/scores", R"({"score": 12})", token);
    // Archives through the store directly instead of over HTTP. The score of 12 moves from the
    // live board into season-2, next to the seeded season-1.
    services->Store().ArchiveVersion("ghost-capture", "season-2");

    auto versions = Send("GET", kBoard + "/versions", "", token);
    // Arrays compare in order, so this also checks that the newest version comes first.
    EXPECT_EQ(versions.body["versions"], nlohmann::json::parse(R"([{"id": "season-2"}, {"id": "season-1"}])"));
    auto mine = Send("GET", kBoard + "/versions/season-2/scores/player", "", token);
    EXPECT_EQ(mine.status, 200);
    // The player's score is now found under the version it was archived in.
    EXPECT_EQ(mine.body["score"], 12.0);
    auto old = Send("GET", kBoard + "/versions/season-1/scores?includeMetadata=true", "", token);
    EXPECT_EQ(old.body["versionId"], "season-1");
    // One row only: the new player's score went to season-2 and must not appear in the older
    // version.
    ASSERT_EQ(old.body["results"].size(), 1u);
    EXPECT_EQ(old.body["results"][0]["playerId"], "seed-ember");
    EXPECT_EQ(old.body["results"][0]["metadata"]["Time"], "00:02:10");
    // The live board starts empty again.
    EXPECT_EQ(Send("GET", kBoard + "/scores", "", token).body["total"], 0);
}

TEST_F(ServicesTest, ConfigFetchGivesTheSeededSettingsAndJournalsTheAttributes) {
    auto [player, token] = SignIn();
    // Written without spaces and kept in a variable, because the journal must later hold exactly
    // these bytes.
    const std::string body =
        R"({"userAttributes":{"ghostCaptureMiniGameScore":0},"appAttributes":{"appVersion":"1.0.0"}})";
    auto config = Send("POST", "/v1/config/fetch", body, token);
    ASSERT_EQ(config.status, 200);
    EXPECT_EQ(config.body["origin"], "remote");
    // Refers into config.body, so config has to stay alive while the settings are read.
    const auto& settings = config.body["settings"];
    // The JSON type is part of the contract: a whole number must not turn into a float on its way
    // through the server, nor a float into a whole number.
    EXPECT_TRUE(settings["dailyBonusCoins"].is_number_integer());
    EXPECT_TRUE(settings["ghostSpeedScale"].is_number_float());
    EXPECT_EQ(settings["eventEnabled"], true);
    EXPECT_EQ(settings["welcomeText"], "hello");
    // This setting is a string that itself contains JSON, so it is parsed a second time. The build
    // version inside is text, "3", and not a number.
    EXPECT_EQ(nlohmann::json::parse(settings["storeVersion"].get<std::string>())["playStoreData"]["buildVersion"],
              "3");
    // Nothing was sent after the fetch, so its record is the last one.
    EXPECT_EQ(services->Journal().back().body, body);
}

}  // namespace

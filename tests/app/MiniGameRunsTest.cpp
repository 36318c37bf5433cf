// The mini-games and the Lich's lair, played headless by the program from
// their shipped input scripts with a fixed seed: what each run ends on, what
// it stores, what reaches the services' leaderboards, and that the seed
// replays the same run.
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "app/RunLantern.h"
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using testing_app::Occurrences;

namespace {

struct Row {
    std::string name;  // as the services keep it, with its "#1234" tag
    double score = 0;
    std::string metadata;
};

class MiniGameRunsTest : public testing_app::ScratchFolderTest {
protected:
    MiniGameRunsTest() : ScratchFolderTest("lantern-minigames") {}

    // One run from a fresh data folder; `status` gets the exit status.
    std::string Play(const fs::path& content, const std::string& script, double seconds, const std::string& more = "") {
        fs::remove_all(data());
        const std::string args = "--content " + content.string() +
                                " --data " + data().string() + " --seed 3 --seconds " + std::to_string(seconds) +
                                " --input " + (content / "input" / script).string() + " " + more;
        testing_app::RunResult run = testing_app::Lantern(args, 120);
        status = run.status;
        return run.output;
    }
    fs::path data() const { return root / "data"; }

    // The live rows of a leaderboard in the embedded server's database, best first.
    std::vector<Row> Leaderboard(const std::string& board) {
        std::vector<Row> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((data() / "services.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "no services database";
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT p.name, s.score, COALESCE(s.metadata, '') FROM scores s JOIN players p ON "
                           "p.id = s.player_id WHERE s.board = ?1 AND s.version = '' ORDER BY s.score DESC",
                           -1, &q, nullptr);
        sqlite3_bind_text(q, 1, board.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(q) == SQLITE_ROW)
            rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_double(q, 1),
                            reinterpret_cast<const char*>(sqlite3_column_text(q, 2))});
        sqlite3_finalize(q);
        sqlite3_close(db);
        return rows;
    }

    // A run's log without what no game seed decides: the embedded server's
    // port, what it draws for each new player (the id, the name's "#1234")
    // and the calendar dates.
    static std::string WithoutServiceDraws(const std::string& log) {
        static const std::regex port("127\\.0\\.0\\.1:[0-9]+"), id("p[0-9a-f]{20}"), tag("#[0-9]{4}");
        std::string out = std::regex_replace(log, port, "127.0.0.1:<port>");
        out = std::regex_replace(out, id, "<player>");
        return testing_app::WithoutWallClock(std::regex_replace(out, tag, "#<tag>"));
    }
    // The last score the HUD showed before the mini-game's `round`-th end.
    static std::string ScoreAtEnd(const std::string& log, int round) {
        std::size_t end = 0;
        for (int i = 0; i < round; ++i) end = log.find("Mini-game results", end + 1);
        if (end == std::string::npos) return "";
        const std::size_t at = log.rfind("HUD score: ", end);
        return at == std::string::npos ? "" : log.substr(at + 11, log.find('\n', at) - at - 11);
    }
    static std::string Tagless(const std::string& name) { return name.substr(0, name.find('#')); }

    int status = -1;
};

TEST_F(MiniGameRunsTest, BounceCaptureToItsResultsRestartedOnceThenHome) {
    const fs::path content = LANTERN_CONTENT_DIR;
    const std::string out = Play(content, "BounceCaptureRestartHome.json", 54);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("] Error "), std::string::npos) << out;
    EXPECT_EQ(Occurrences(out, "Objective: Bounce the Chickens"), 2) << "restart plays the mini-game again\n" << out;
    EXPECT_EQ(Occurrences(out,
                          "Mini-game results {\"miniGameIndex\":\"1\",\"leaderboardIndex\":\"1\","
                          "\"maxScoreKey\":\"BounceCaptureMaxScore\"}"),
              2);
    EXPECT_EQ(Occurrences(out, "Screen: MiniGameCompleted"), 2) << out;
    EXPECT_NE(out.find("Scenes loaded: UI\n", out.rfind("Screen: MiniGameCompleted")), std::string::npos)
        << "home after the second results\n"
        << out;
    // Six caught with the hero under the throws, then one after the restart.
    EXPECT_EQ(ScoreAtEnd(out, 1), "06");
    EXPECT_EQ(ScoreAtEnd(out, 2), "01");

    PlayerPrefs::Open(data());
    EXPECT_EQ(PlayerPrefs::GetString("BounceCaptureMaxScore", ""), "6") << "the lower second score keeps the best";
    PlayerPrefs::Close();

    // The board keeps each player's best: the run's 6 among the seeded rows,
    // the one with a name beyond ASCII and the one whose time is no time.
    const std::vector<Row> rows = Leaderboard("bounce-capture");
    ASSERT_EQ(rows.size(), 5u);
    const char* names[] = {"Ember", "Łucja", "Tess", "Moth", "Tallow"};
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Tagless(rows[i].name), names[i]) << i;
    EXPECT_EQ(rows[2].score, 6);
    EXPECT_NE(rows[2].metadata.find("\"Distance\":\"X\""), std::string::npos) << rows[2].metadata;
    EXPECT_NE(rows[2].metadata.find("\"Time\":\"00:00:25."), std::string::npos) << rows[2].metadata;
    // Rows 0 to 4 of the range, the first filled from the scene's own row and four copies.
    EXPECT_EQ(Occurrences(out, "(Canvas/MiniGameCompleteMenu(Clone)/Rows/Row(Clone) (LeaderboardEntry))"), 8) << out;

    EXPECT_EQ(WithoutServiceDraws(Play(content, "BounceCaptureRestartHome.json", 54)), WithoutServiceDraws(out))
        << "the same seed plays the same run";
}

TEST_F(MiniGameRunsTest, GhostCaptureToItsResultsThenHome) {
    const std::string out = Play(LANTERN_CONTENT_DIR, "GhostCaptureResults.json", 54);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("] Error "), std::string::npos) << out;
    EXPECT_NE(out.find("Mini-game results {\"miniGameIndex\":\"0\",\"leaderboardIndex\":\"0\","
                       "\"maxScoreKey\":\"GhostCaptureMaxScore\"}"),
              std::string::npos)
        << out;
    EXPECT_EQ(ScoreAtEnd(out, 1), "03") << "each of the three ghosts ends in the vacuum\n" << out;
    // 8 s on the clock, and for each capture 10 s from the rules and 1 s from
    // the vacuum's own binding: 41 s of play.
    EXPECT_NE(out.find("{\"Distance\":\"X\",\"Time\":\"00:00:41\"}"), std::string::npos) << out;
    // The seeded rows whose metadata is no time or has none are listed like the others.
    EXPECT_NE(out.find("{\"Distance\":\"X\",\"Time\":\"soon\"}"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"Distance\":\"X\"}  (Canvas"), std::string::npos) << out;
    EXPECT_NE(out.find("Scenes loaded: UI\n", out.find("Screen: MiniGameCompleted")), std::string::npos) << out;

    PlayerPrefs::Open(data());
    EXPECT_EQ(PlayerPrefs::GetString("GhostCaptureMaxScore", ""), "3");
    EXPECT_EQ(PlayerPrefs::GetInt("WasDied", 0), 0) << "the end of a mini-game is no death";
    PlayerPrefs::Close();

    const std::vector<Row> rows = Leaderboard("ghost-capture");
    bool found = false;
    for (const Row& r : rows)
        if (Tagless(r.name) == "Tess") {
            found = true;
            EXPECT_EQ(r.score, 3);
            EXPECT_EQ(r.metadata, R"({"Distance":"X","Time":"00:00:41"})");
        }
    EXPECT_TRUE(found) << "the run's score reached the board";
    bool accented = false;
    for (const Row& r : rows) accented = accented || Tagless(r.name) == "Zoë Ñandú";
    EXPECT_TRUE(accented);

    EXPECT_EQ(WithoutServiceDraws(Play(LANTERN_CONTENT_DIR, "GhostCaptureResults.json", 54)), WithoutServiceDraws(out));
}

TEST_F(MiniGameRunsTest, AnOfflineResultsScreenTellsThePlayerTheScoreIsNotUploaded) {
    const fs::path content = LANTERN_CONTENT_DIR;
    const std::string offlineScript = (content / "services" / "faults" / "offline.json").string();
    const struct {
        const char* name;
        std::string options;
    } cases[] = {{"services off", "--services off"}, {"services offline", "--services-faults " + offlineScript}};
    for (const auto& c : cases) {
        const std::string out = Play(content, "GhostCaptureResults.json", 54, c.options);
        ASSERT_EQ(status, 0) << c.name << "\n" << out;
        EXPECT_EQ(out.find("] Error "), std::string::npos) << c.name << "\n" << out;
        const std::size_t results = out.find("Mini-game results");
        ASSERT_NE(results, std::string::npos) << c.name << "\n" << out;
        EXPECT_NE(out.find("Screen: MiniGameCompleted", results), std::string::npos) << c.name;
        const std::size_t home = out.find("Scenes loaded: UI\n", results);
        ASSERT_NE(home, std::string::npos) << c.name << "\n" << out;
        // Both toasts show in the mini-game's results, before the way home.
        const std::size_t upload = out.find("Toast: No Internet the score will not be Uploaded", results);
        EXPECT_LT(upload, home) << c.name << "\n" << out;
        const std::size_t rows = out.find("Toast: No Internet the score will not be Retrieved", results);
        EXPECT_LT(rows, home) << c.name << "\n" << out;
        EXPECT_LT(upload, rows) << c.name;
        PlayerPrefs::Open(data());
        EXPECT_EQ(PlayerPrefs::GetString("GhostCaptureMaxScore", ""), "3") << c.name << ": the best is kept offline";
        PlayerPrefs::Close();
    }
}

TEST_F(MiniGameRunsTest, TheLairsBossDiesToFourShotsAndItsObjectiveCompletes) {
    const fs::path content = LANTERN_CONTENT_DIR;
    const std::string out = Play(content, "LichLair.json", 15, "--scene LichLair --services off --verbose");
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("] Error "), std::string::npos) << out;
    EXPECT_NE(out.find("Sucker Counter: 4"), std::string::npos) << "four wisps fill the vacuum\n" << out;
    EXPECT_EQ(Occurrences(out, "MagicPoof on AudioPlayer/SFX"), 4) << "four shots\n" << out;
    EXPECT_NE(out.find("Sucker Counter: 0"), std::string::npos) << "each shot spends a charge";
    EXPECT_EQ(Occurrences(out, "Objective completed: Defeat the Lich"), 1)
        << "the boss's death ends its objective once";
    EXPECT_NE(out.find("Screen: ObjectiveComplete"), std::string::npos) << out;

    PlayerPrefs::Open(data());
    EXPECT_EQ(PlayerPrefs::GetInt("Defeat the Lich", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("WasDied", 0), 0);
    PlayerPrefs::Close();

    EXPECT_EQ(testing_app::WithoutWallClock(Play(content, "LichLair.json", 15, "--scene LichLair --services off --verbose")),
              testing_app::WithoutWallClock(out))
        << "the same seed plays the same run";
}

TEST_F(MiniGameRunsTest, AWalkIntoTheLairsGuardEndsInACatch) {
    const fs::path content = LANTERN_CONTENT_DIR;
    const std::string out = Play(content, "LichLairChase.json", 9, "--scene LichLair --services off");
    ASSERT_EQ(status, 0) << out;
    const std::size_t caught = out.find("Guard/Catch caught the player");
    ASSERT_NE(caught, std::string::npos) << out;
    EXPECT_EQ(out.find("] Error "), std::string::npos) << out;
    EXPECT_NE(out.find("Screen: ObjectiveFailed", caught), std::string::npos) << out;
    EXPECT_EQ(out.find("Objective completed"), std::string::npos);

    PlayerPrefs::Open(data());
    EXPECT_EQ(PlayerPrefs::GetInt("WasDied", 0), 1) << "the catch is stored for the resume";
    EXPECT_EQ(PlayerPrefs::GetInt("Defeat the Lich", 0), 0);
    PlayerPrefs::Close();

    EXPECT_EQ(testing_app::WithoutWallClock(Play(content, "LichLairChase.json", 9, "--scene LichLair --services off")),
              testing_app::WithoutWallClock(out))
        << "the same seed plays the same run";
}

}  // namespace

// The results screen at the end of a mini-game against the services server:
// best score, upload with time metadata, the rows around the player, and
// everything that can go wrong on the way; and one row's reading of an entry.

#include "online/ServicesPartsFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/blocks/Counter.h"
#include "game/blocks/MaxScoreSaver.h"
#include "game/blocks/Timer.h"
#include "game/play/GameManager.h"
#include "game/menus/LeaderboardEntry.h"
#include "game/menus/MiniGameCompleteMenu.h"
#include "game/online/LeaderboardsSample.h"
#include "game/online/VelaServicesInitializer.h"
#include "game/story/GameEnding.h"
#include "game/story/MiniGameData.h"
#include "game/flow/PlayEvents.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

// Builds a row with its four labels as child objects. The parent may be null, and the row then
// stays at the top of the world.
LeaderboardEntry* MakeRow(engine::World& world, engine::Transform* parent) {
    GameObject* g = world.CreateGameObject("Row");
    if (parent) g->transform()->SetParent(parent, false);
    auto* row = g->AddComponent<LeaderboardEntry>();
    // The loop goes over the addresses of the row's fields, so each new Text is stored straight
    // into the row.
    for (auto* label : {&row->rankNo, &row->playerName, &row->ghostsCaptured, &row->timeTaken}) {
        GameObject* t = world.CreateGameObject("Label");
        t->transform()->SetParent(g->transform(), false);
        *label = t->AddComponent<engine::Text>();
    }
    return row;
}

class LeaderboardRowTest : public testing_online::ServicesPartsTest {};

// The metadata comes from the server as free text, so a row must cope with all kinds of it. One
// row is reused for the cases, as the screen reuses its rows.
TEST_F(LeaderboardRowTest, ARowShowsRankNameScoreAndTimeAndTreatsMetadataAsOutsideInput) {
    LeaderboardEntry* row = MakeRow(*world, nullptr);
    struct Case {
        const char* name;
        double score;
        std::optional<std::string> metadata;
        const char* score_text;
        const char* time;  // after a row that showed "09:09:09"
    };
    // The time shows hours, minutes and seconds only: the fraction of "00:01:15.5000000" and the
    // day in "1.02:03:04" are dropped. Absent metadata, text that is not JSON, a missing "Time"
    // and metadata of over 5000 characters clear the label. A "Time" that cannot be read leaves
    // the label as it was.
    const Case cases[] = {
        {"Ember#1234", 7, R"({"Time": "00:01:15.5000000", "Distance": "X"})", "7", "00:01:15"},
        {"wick", 7.5, R"({"Time": "1.02:03:04"})", "7.5", "02:03:04"},
        {"Ålva#9", 12, std::nullopt, "12", ""},
        {"Nox", 3, "not json", "3", ""},
        {"Nox", 3, R"({"Distance": "X"})", "3", ""},
        {"Nox", 3, R"({"Time": "soon"})", "3", "09:09:09"},
        {"Nox", 3, "{\"Time\": \"00:00:01\", \"pad\": \"" + std::string(5000, 'x') + "\"}", "3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.metadata.value_or("none").substr(0, 40));
        // An old time is planted first, so that a label that was cleared can be told from one that
        // was left alone.
        row->timeTaken->SetText("09:09:09");
        engine::LeaderboardEntry entry;
        // Ranks count from 0 and are shown from 1, so 4 appears as "5".
        entry.rank = 4;
        entry.playerName = c.name;
        entry.score = c.score;
        entry.metadata = c.metadata;
        row->SetUp(entry);
        EXPECT_EQ(row->rankNo->GetText(), "5");
        EXPECT_EQ(row->ghostsCaptured->GetText(), c.score_text);
        EXPECT_EQ(row->timeTaken->GetText(), c.time);
    }
    // A default entry with only a name is enough here. The "#1234" tag is cut off and the rest is
    // put in capitals. A name without a tag is kept whole, and its two-byte "Å" must come through
    // intact.
    engine::LeaderboardEntry entry;
    entry.playerName = "Ember#1234";
    row->SetUp(entry);
    EXPECT_EQ(row->playerName->GetText(), "EMBER");
    entry.playerName = "Ålva";
    row->SetUp(entry);
    EXPECT_EQ(row->playerName->GetText(), "ÅLVA");
}

// A play scene's hub whose current objective is a mini-game with a score of
// 7 and 75.5 s of play; the services controller with the "ghost-capture"
// board; and the results screen with one row, a busy overlay and a best-score
// keeper.
class MiniGameResultsTest : public testing_online::ServicesPartsTest {
protected:
    // Builds the scene from the inside out: the mini-game's data, the hub that leads to it, the
    // online services and then the screen. The hub and the services object are inactive while
    // their fields are filled in, so neither becomes active half wired.
    void SetUp() override {
        ServicesPartsTest::SetUp();
        SignInDirectly();
        GameObject* objective = world->CreateGameObject("Objective");
        data = objective->AddComponent<MiniGameData>();
        data->counter = world->CreateGameObject("Score")->AddComponent<Counter>();
        data->counter->SetCount(7);
        data->timer = world->CreateGameObject("Clock")->AddComponent<Timer>();
        // 240 frames of a third of a second move the fake clock on by 80 s, enough for a start
        // time 75.5 s back to stay above zero.
        Frames(240, 1.0 / 3.0);  // the play began 75.5 s before now
        auto* objectives = world->CreateGameObject("Objectives")->AddComponent<ObjectivesManager>();
        // Objective and MiniGameData sit on the same object, which ties the current objective to
        // the score and the time.
        objectives->currentObjectiveGO = objective->AddComponent<Objective>();
        GameObject* hub = world->CreateGameObject("Hub");
        hub->SetActive(false);
        hub->AddComponent<GameManager>()->objectivesManager = objectives;
        hub->SetActive(true);

        GameObject* online = world->CreateGameObject("Services");
        online->SetActive(false);
        auto* board = online->AddComponent<LeaderboardsSample>();
        board->leaderboardId = "ghost-capture";
        // The position in this list is the board index used in the results map: 0 is this board,
        // and 3 lies past the end.
        online->AddComponent<VelaServicesInitializer>()->leaderboardsSamples = {board};
        online->SetActive(true);
        StepUntil([&] { return Client().IsSignedIn(); });

        GameObject* g = world->CreateGameObject("Results");
        screen = g->AddComponent<MiniGameCompleteMenu>();
        screen->_menuType = MenuSystem::MenuType::MiniGameCompleted;
        screen->content = world->CreateGameObject("Content")->transform();
        // Starts with a single row, so the screen has to add two more for the three scores on the
        // board.
        screen->ghostCaptureLeaderboardEntries = {MakeRow(*world, screen->content.Get())};
        screen->loadingScreen = world->CreateGameObject("Busy");
        screen->loadingScreen->SetActive(false);
        screen->maxScoreSaver = g->AddComponent<MaxScoreSaver>();
        Frames(1);
        // Requests and log lines made while setting up are dropped, so the tests count only what
        // follows Open.
        services->ClearJournal();
        log.Clear();
    }

    // Ends the mini-game and opens the screen. The default map names mini-game 1, board 0 and the
    // key "GhostBest"; a test may pass any other value, even one that is not a map.
    void Open(std::any results = GameEnding::MakeResultsMap(1, 0, "GhostBest")) {
        // Set again at each opening, so the time is 75.5 s however many frames have gone by. It
        // must come before TotalTime() is read below.
        data->timer->startTime = engine::Time::GetTime() - 75.5f;
        // The score and the time come with the mini-game's end.
        PlayEvents::MiniGameEnded ended;
        ended.score = data->Score();
        ended.seconds = data->TotalTime();
        PlayEvents::Current().lastMiniGame = ended;
        // The parameters have to be in place before OpenMenu, which takes no arguments.
        screen->pram = std::move(results);
        screen->OpenMenu();
    }
    // The overlay is the outward sign of the screen's routine: shown while it runs and hidden when
    // it ends, so the tests wait on this.
    bool Busy() const { return screen->loadingScreen->ActiveSelf(); }
    // Counts uploads only, by the start of each "METHOD path" line. Range reads are GET requests
    // and do not match.
    int Posts() const {
        int n = 0;
        for (const auto& s : Sent()) n += s.rfind("POST /v1/leaderboards", 0) == 0 ? 1 : 0;
        return n;
    }

    // Both pointers belong to objects in the world and are set by SetUp.
    MiniGameCompleteMenu* screen = nullptr;
    MiniGameData* data = nullptr;
};

TEST_F(MiniGameResultsTest, TheScoreGoesUpWithItsTimeAndTheRowsAroundThePlayerFillIn) {
    // The best is stored as text. The mini-game's 7 is below 10, so the stored value must not
    // change.
    engine::PlayerPrefs::SetString("GhostBest", "10");
    Open();
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(StepUntil([&] { return !Busy(); }));
    EXPECT_EQ(screen->miniGameIndex, 1);
    EXPECT_EQ(screen->maxScoreSaver->keyName, "GhostBest");
    EXPECT_EQ(engine::PlayerPrefs::GetString("GhostBest", ""), "10") << "a lower score keeps the best";
    bool uploaded = false;
    for (const auto& e : Journal()) {
        // Probes and range reads are passed over, and the flag below makes sure that an upload was
        // found at all.
        if (e.method != "POST" || e.path.rfind("/v1/leaderboards", 0) != 0) continue;
        const auto body = nlohmann::json::parse(e.body);
        EXPECT_EQ(body["score"], 7);
        // 75.5 s is one minute and 15.5 s, written with seven digits after the point. The bodies
        // are compared as parsed JSON, so the order of members does not matter.
        EXPECT_EQ(body["metadata"], nlohmann::json::parse(R"({"Time": "00:01:15.5000000", "Distance": "X"})"));
        uploaded = true;
    }
    EXPECT_TRUE(uploaded);
    // Wick 17, the player 7 and Ember 41: three rows from one.
    const auto& rows = screen->ghostCaptureLeaderboardEntries;
    ASSERT_EQ(rows.size(), 3u);
    // The added rows must hang under the same content object as the first, or they would be
    // outside the list.
    for (const auto& r : rows) EXPECT_EQ(r->transform()->Parent(), screen->content.Get());
    // The player's row is found by its score, since 7 differs from the seeded 17 and 41. Its time
    // is the uploaded one without the fraction.
    bool mine = false;
    for (const auto& r : rows)
        if (r->ghostsCaptured->GetText() == "7") {
            mine = true;
            EXPECT_EQ(r->timeTaken->GetText(), "00:01:15");
        }
    EXPECT_TRUE(mine);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MiniGameResultsTest, EveryWayTheRoutineEndsHidesTheOverlayAndBadParametersUploadNothing) {
    // Builds a map from loose pairs, so a case can leave a key out or give a value that is no
    // number, which MakeResultsMap does not allow for.
    auto bad = [](std::vector<std::pair<std::string, std::string>> entries) {
        GameEnding::ResultsMap map;
        for (auto& [k, v] : entries) map.Set(k, v);
        return std::any(map);
    };
    struct Case {
        const char* name;
        std::any results;
        const char* faults;  // fault script in force, or null
        // Uploads expected: none when the parameters are bad or there is no connection, and one
        // when the server refuses it, so a refused upload is not sent again.
        int posts;
    };
    const std::vector<Case> cases = {
        {"missing key", bad({{"miniGameIndex", "1"}, {"leaderboardIndex", "0"}}), nullptr, 0},
        {"not decimal", bad({{"miniGameIndex", "1x"}, {"leaderboardIndex", "0"}, {"maxScoreKey", "K"}}), nullptr, 0},
        {"no such board", GameEnding::MakeResultsMap(1, 3, "GhostBest"), nullptr, 0},
        {"not a results map", std::any(std::string("?")), nullptr, 0},
        {"offline", GameEnding::MakeResultsMap(1, 0, "GhostBest"), R"({"offline": true})", 0},
        {"failing upload", GameEnding::MakeResultsMap(1, 0, "GhostBest"),
         R"({"rules": [{"path": "/v1/leaderboards/*", "status": 500}]})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services->ClearJournal();
        if (c.faults) Faults(c.faults);
        // Cleared for each case, so a 7 found afterwards was saved by this opening and not by an
        // earlier one.
        engine::PlayerPrefs::DeleteKey("GhostBest");
        log.Clear();
        Open(c.results);
        EXPECT_TRUE(StepUntil([&] { return !Busy(); }));
        // Runs on after the overlay has gone, to catch late work that would show it again or send
        // another upload.
        Frames(30);
        EXPECT_FALSE(Busy());
        EXPECT_EQ(Posts(), c.posts);
        // Bad parameters must leave an error in the log. The fault cases are not held to that.
        if (c.posts == 0 && !c.faults) {
            EXPECT_GE(log.Count(LogLevel::Error), 1);
        }
        if (c.faults) {
            EXPECT_EQ(engine::PlayerPrefs::GetString("GhostBest", ""), "7") << "the best is kept offline too";
        }
        Faults("{}");
    }
}

// No frame runs between the two openings, so the first routine is still waiting when the second
// starts. Whichever finishes last, the overlay must end hidden and the key must be the newer one.
TEST_F(MiniGameResultsTest, ASecondOpeningWhileTheFirstWaitsLeavesTheNewerInCharge) {
    Open();
    Open(GameEnding::MakeResultsMap(1, 0, "OtherBest"));
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(StepUntil([&] { return !Busy(); }));
    Frames(30);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Posts(), 2) << "each opening uploads its score";
    EXPECT_EQ(screen->maxScoreKey, "OtherBest");
    // Three rows and not more: the two routines fill the same list and do not each add rows of
    // their own.
    EXPECT_EQ(screen->ghostCaptureLeaderboardEntries.size(), 3u);
}

}  // namespace

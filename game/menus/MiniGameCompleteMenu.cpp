/*
 * Runs the results screen from opening to exit. Opening starts a coroutine that reads the results
 * map, picks the leaderboard, hands the score to the saver, uploads it, and then fetches and draws
 * the rows. Each opening gets a number, and after an await the coroutine compares its own with
 * openings_ before it touches the rows or the overlay. The two button handlers show an
 * interstitial, close the screen, and go home or restart the mini-game by the index that the
 * coroutine stored.
 */
#include "game/menus/MiniGameCompleteMenu.h"

#include <charconv>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/StringMap.h"
#include "engine/core/Time.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/World.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/InterstitialAd.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/PlayEvents.h"
#include "game/menus/MenuManager.h"
#include "game/online/VelaServicesInitializer.h"
#include "game/story/GameEnding.h"
#include "game/story/StoryManager.h"

namespace {


void ShowInterstitial() {
    engine::Ref<AdsInitializer> ads = AdsInitializer::Instance();
    if (::InterstitialAd* ad = ads ? ads->InterstitialAd().Get() : nullptr) ad->ShowAd();
}

// A whole decimal number and nothing else: no sign but "-", no blanks, within int.
bool ParseDecimal(const std::string* text, int& out) {
    // from_chars stops at the first character it cannot use, so the end pointer must be compared
    // too: "12" passes, "12a" stops at the "a" and fails, and "+5" or " 5" fails at once. A failed
    // call may still have written to out, as "12a" does with 12.
    if (!text || text->empty()) return false;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, out);
    return ec == std::errc() && ptr == end;
}


}  // namespace

void MiniGameCompleteMenu::Bind(engine::ClassBuilder<MiniGameCompleteMenu>& b) {
    b.Field("content", &MiniGameCompleteMenu::content)
        .Field("leaderBoardIndex", &MiniGameCompleteMenu::leaderBoardIndex)
        .Field("miniGameIndex", &MiniGameCompleteMenu::miniGameIndex)
        .Field("maxScoreKey", &MiniGameCompleteMenu::maxScoreKey)
        .Field("selectedLeaderboard", &MiniGameCompleteMenu::selectedLeaderboard)
        .Field("loadingScreen", &MiniGameCompleteMenu::loadingScreen)
        .Field("ghostCaptureLeaderboardEntries", &MiniGameCompleteMenu::ghostCaptureLeaderboardEntries)
        .Field("maxScoreSaver", &MiniGameCompleteMenu::maxScoreSaver)
        .Handler("Listener_Home", &MiniGameCompleteMenu::Listener_Home)
        .Handler("Listener_Restart", &MiniGameCompleteMenu::Listener_Restart);
}

void MiniGameCompleteMenu::OnMenuOpen() {
    // The counter goes up before the routine starts, so a second opening runs as number 2 and a
    // routine still waiting as number 1 no longer matches.
    routine_ = ShowResults(++openings_);
}

bool MiniGameCompleteMenu::ReadParameters() {
    // The pointer form of any_cast yields null instead of throwing when pram is empty or holds
    // another type.
    const auto* results = std::any_cast<GameEnding::ResultsMap>(&pram);
    if (!results) {
        engine::Log::Error("MiniGameCompleteMenu: opened without the results map", this);
        return false;
    }
    // Parsed into locals first, so a bad map leaves the fields of the previous opening untouched.
    int game = 0, board = 0;
    const std::string* key = results->Find("maxScoreKey");
    if (!ParseDecimal(results->Find("miniGameIndex"), game) || game < 0 ||
        !ParseDecimal(results->Find("leaderboardIndex"), board) || board < 0 || !key) {
        engine::Log::Error("MiniGameCompleteMenu: bad results map " + results->ToJson(), this);
        return false;
    }
    miniGameIndex = game;
    leaderBoardIndex = board;
    maxScoreKey = *key;
    // The saver must have this mini-game's key before ShowResults passes it the score.
    if (MaxScoreSaver* saver = maxScoreSaver.Get()) saver->keyName = maxScoreKey;
    return true;
}

void MiniGameCompleteMenu::ShowBusy(unsigned opening, bool busy) {
    if (opening != openings_) return;
    if (engine::GameObject* overlay = loadingScreen.Get()) overlay->SetActive(busy);
}

engine::Task<void> MiniGameCompleteMenu::ShowResults(unsigned opening) {
    if (!ReadParameters()) {
        ShowBusy(opening, false);
        co_return;
    }
    engine::Ref<VelaServicesInitializer> services = VelaServicesInitializer::Instance();
    const std::size_t board = static_cast<std::size_t>(leaderBoardIndex);
    // The size test comes before the indexing: with two leaderboards, indexes 0 and 1 pass and 2
    // ends the routine here.
    if (!services || board >= services->LeaderboardsSamples().size() || !services->LeaderboardsSamples()[board]) {
        engine::Log::Error("MiniGameCompleteMenu: no leaderboard " + std::to_string(leaderBoardIndex), this);
        ShowBusy(opening, false);
        co_return;
    }
    selectedLeaderboard = services->LeaderboardsSamples()[board];
    // The score and the time come with the mini-game's end.
    const PlayEvents* events = PlayEvents::Find();
    // Taken by value, so the score and time used below stay the same even if another mini-game
    // ends during an await.
    const std::optional<PlayEvents::MiniGameEnded> ended =
        events ? events->lastMiniGame : std::optional<PlayEvents::MiniGameEnded>{};
    if (!ended || !ended->score) {
        engine::Log::Error("MiniGameCompleteMenu: the current objective has no mini-game data", this);
        ShowBusy(opening, false);
        co_return;
    }
    // The overlay goes up once the checks have passed; the exits above lower it instead, in case
    // the scene or an earlier opening left it showing.
    ShowBusy(opening, true);
    const int score = *ended->score;
    // Done before the upload, so a failed upload does not keep the score from the saver.
    if (MaxScoreSaver* saver = maxScoreSaver.Get()) saver->SetMaxScore(score);

    // A time that cannot be a span (not finite, far too long) goes out as none at all.
    const engine::TimeSpan time = engine::TimeSpan::FromSeconds(ended->seconds).value_or(engine::TimeSpan());
    engine::AddPlayerScoreOptions options;
    const engine::StringMap metadata{{"Time", time.ToString()}, {"Distance", "X"}};
    options.metadata = metadata.ToSorted();  // a JSON object on the wire: its members have no order
    // A later opening can point selectedLeaderboard at another board while this routine is
    // suspended; the local keeps it on the board it started with.
    engine::Ref<LeaderboardsSample> leaderboard = selectedLeaderboard;
    try {
        // A failed upload is logged and the routine goes on, since the rows can still be fetched
        // without it.
        co_await leaderboard->AddScore(score, options);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("MiniGameCompleteMenu: the score was not uploaded: ") + e.what(), this);
    }
    std::optional<engine::LeaderboardScores> range;
    try {
        if (leaderboard) range = co_await leaderboard->GetPlayerRange(20, true);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("MiniGameCompleteMenu: no leaderboard rows: ") + e.what(), this);
    }
    // Checked after the last await, because another opening may have begun meanwhile and the rows
    // belong to that one now.
    if (opening != openings_) co_return;
    if (range) FillRows(range->results);
    ShowBusy(opening, false);
}

void MiniGameCompleteMenu::FillRows(const std::vector<engine::LeaderboardEntry>& entries) {
    // The list grows on demand: with 3 rows and 5 entries, indexes 3 and 4 are copied from the
    // first row and placed under content. The copies stay in the vector, so later openings reuse
    // them.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i >= ghostCaptureLeaderboardEntries.size()) {
            ::LeaderboardEntry* model =
                ghostCaptureLeaderboardEntries.empty() ? nullptr : ghostCaptureLeaderboardEntries.front().Get();
            if (!model) {
                engine::Log::Error("MiniGameCompleteMenu: no first row to copy", this);
                return;
            }
            ghostCaptureLeaderboardEntries.emplace_back(engine::World::Require().Instantiate(*model, content.Get()));
        }
        if (::LeaderboardEntry* row = ghostCaptureLeaderboardEntries[i].Get()) row->SetUp(entries[i]);
    }
}

void MiniGameCompleteMenu::GoHome() {
    engine::Ref<LoadingScreen> loading = LoadingScreen::Instance();
    if (!loading) {
        engine::Log::Error("MiniGameCompleteMenu: no loading screen to go home with");
        return;
    }
    // The time scale is put back to 1 in the callback given to the loading screen, not at the
    // moment of the click.
    loading->OpenScene("UI", 1.0f, 1.0f, false, true, [] { engine::Time::SetTimeScale(1.0f); }, true);
}

void MiniGameCompleteMenu::Listener_Home() {
    ShowInterstitial();
    AudioPlayer::PlayButtonClick();
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance())
        registry->CloseMenu(MenuType(), false);
    GoHome();
}

void MiniGameCompleteMenu::Listener_Restart() {
    ShowInterstitial();
    AudioPlayer::PlayButtonClick();
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance())
        registry->CloseMenu(MenuType(), false);
    engine::Ref<StoryManager> story = StoryManager::Instance();
    // The index is checked before use: with 3 mini-games, 0 to 2 restart and anything else goes
    // home, so the player is not left without a screen after the close above.
    if (!story || miniGameIndex < 0 || static_cast<std::size_t>(miniGameIndex) >= story->MiniGames().size()) {
        engine::Log::Warning("MiniGameCompleteMenu: no mini-game " + std::to_string(miniGameIndex) +
                                 " to restart; going home",
                             this);
        GoHome();
        return;
    }
    story->LoadMiniGame(miniGameIndex, true);
}

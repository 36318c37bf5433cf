#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "game/blocks/MaxScoreSaver.h"
#include "game/menus/LeaderboardEntry.h"
#include "game/menus/Menu.h"
#include "game/online/LeaderboardsSample.h"

// The results at the end of a mini-game: keeps the best score, uploads the
// score with its play time to the mini-game's leaderboard and lists the rows
// around the player. Opened by the end-of-play handler with the results map.
class MiniGameCompleteMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(MiniGameCompleteMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<MiniGameCompleteMenu>& b);

    void Listener_Home();
    void Listener_Restart();

    engine::Ref<engine::Transform> content;
    int leaderBoardIndex = 0;
    int miniGameIndex = 0;
    std::string maxScoreKey;
    engine::Ref<LeaderboardsSample> selectedLeaderboard;
    engine::Ref<engine::GameObject> loadingScreen;
    std::vector<engine::Ref<::LeaderboardEntry>> ghostCaptureLeaderboardEntries;
    engine::Ref<MaxScoreSaver> maxScoreSaver;

protected:
    void OnMenuOpen() override;

private:
    // One opening's work. Only the routine of the latest opening fills the
    // rows and hides the overlay; an older one still uploads its score.
    engine::Task<void> ShowResults(unsigned opening);
    bool ReadParameters();
    void FillRows(const std::vector<engine::LeaderboardEntry>& entries);
    void ShowBusy(unsigned opening, bool busy);
    static void GoHome();

    unsigned openings_ = 0;
    engine::Task<void> routine_;
};

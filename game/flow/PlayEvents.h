#pragma once

#include "engine/core/Event.h"

#include <optional>
#include <string>

class Objective;
namespace engine {
class Component;
class World;
}  // namespace engine

// What happens in play, raised by gameplay and heard by the screens, the HUD
// and the services: gameplay never calls up into them. The set belongs to the
// running world, so a new world starts with no handlers left over from an
// earlier one; raising with no world (start-up, tear-down) reaches nobody.
struct PlayEvents {
    // The end of a mini-game: which one, where its score goes, the score and
    // how long it ran (seconds); no score when the objective kept none.
    struct MiniGameEnded {
        int miniGameIndex = 0;
        int leaderboardIndex = 0;
        std::string maxScoreKey;
        std::optional<int> score;
        float seconds = 0.0f;
        // Who ended it, for the log lines the listeners write.
        const engine::Component* reporter = nullptr;
    };
    // A health bar's fill, `current` of `max`, and whether the bar is to be
    // shown, hidden or left as it is.
    struct Health {
        enum class Show { Keep, Show, Hide };
        int current = 0;
        int max = 0;
        Show show = Show::Keep;
    };

    // A live copy of an objective was made and placed: play of it begins.
    engine::Event<Objective&> objectiveStarted;
    // The running objective was completed; `reporter` is the objectives manager.
    engine::Event<Objective&, const engine::Component&> objectiveCompleted;
    // The running story objective ended badly (the hero was caught);
    // `reporter` is the end-of-play handler.
    engine::Event<const engine::Component&> objectiveFailed;
    // Something caught the hero (an enemy's catch volume, a failed step).
    engine::Event<> playerCaught;
    engine::Event<const MiniGameEnded&> miniGameEnded;
    // The last mini-game's end, kept for the results screen (without its
    // reporter: nothing here outlives the frame's objects).
    std::optional<MiniGameEnded> lastMiniGame;
    // Keeps the end as the last one, then raises miniGameEnded.
    void EndMiniGame(const MiniGameEnded& ended);
    engine::Event<int> scoreChanged;
    engine::Event<float> timeChanged;  // seconds left
    engine::Event<Health> healthChanged;
    engine::Event<Health> bossHealthChanged;
    engine::Event<const std::string&> toastRequested;

    // The screen registries that hear play, each joined for its own life:
    // with none, nothing would follow an objective on screen.
    engine::Event<> screens;
    bool HasScreens() const { return screens.Count() > 0; }

    // Asks the scene's toast pool to show `message`; true when a pool heard it.
    static bool RequestToast(const std::string& message);

    // The running world's set; throws without a world.
    static PlayEvents& Current();
    // The set of the running world, or none.
    static PlayEvents* Find();
};

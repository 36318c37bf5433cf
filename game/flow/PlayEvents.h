#pragma once

#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <utility>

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
    // A health bar's fill, `current` of `max` (written unless `fill` is
    // false), and whether the bar is to be shown, hidden or left as it is.
    struct Health {
        enum class Show { Keep, Show, Hide };
        float current = 0.0f;
        float max = 0.0f;
        Show show = Show::Keep;
        bool fill = true;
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
    // The seconds left on the running count-down, and whether they went up.
    struct Countdown {
        float secondsLeft = 0.0f;
        bool added = false;
    };
    // A counter without a label of its own took (true) or left (false) the
    // HUD's score label, and the number that label shows.
    engine::Event<bool> scoreShown;
    engine::Event<long long> scoreChanged;
    // The count-down took (true) or left (false) the HUD's timer label.
    engine::Event<bool> timeShown;
    engine::Event<Countdown> timeChanged;
    engine::Event<Health> healthChanged;
    engine::Event<Health> bossHealthChanged;
    engine::Event<const std::string&> toastRequested;
    // The vacuum's charges for the shooter: the HUD offers the shooter while
    // there are any and leaves shooter mode when they run out.
    engine::Event<int> vacuumChargeChanged;
    // The shooter was set up (true) or put away (false): the HUD shows its
    // shooter panel, or its normal panel again.
    engine::Event<bool> shooterSwitched;
    // The HUD's fire button was pressed.
    engine::Event<> shootPressed;

    // The screen registries that hear play, each joined for its own life:
    // with none, nothing would follow an objective on screen.
    engine::Event<> screens;
    bool HasScreens() const { return screens.Count() > 0; }

    // Raises `event` of the running world's set, when there is a world.
    template <class... A, class... V>
    static void Raise(engine::Event<A...> PlayEvents::*event, V&&... values) {
        if (PlayEvents* events = Find()) (events->*event).Raise(std::forward<V>(values)...);
    }

    // Asks the scene's toast pool to show `message`; true when a pool heard it.
    static bool RequestToast(const std::string& message);

    // The running world's set; throws without a world.
    static PlayEvents& Current();
    // The set of the running world, or none.
    static PlayEvents* Find();
};

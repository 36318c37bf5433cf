#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}
class DialogDisplay;
class EnemyMover;
class MiniGameCompleteMenu;
class UITargetObject;
class VFXHolder;

// Prints what a player would see change: the loaded scenes, the loading
// screen's panel, texts and progress; in a play scene the running
// objective, the HUD's texts, the hero's position once a second and each
// objective completed; each line a cut-scene's bubble shows and each
// target an indicator starts pointing at; the player's rank on a results
// screen's leaderboard rows, for the summary; each enemy's state (patrol,
// chase, feared) when it first walks and whenever it changes; the screen
// that opens, the time scale, and the quality level with the target frame
// rate whenever they change.
class PlayReporter {
public:
    void AfterFrame(engine::World& world);
    void Summary(engine::World& world, std::uint64_t frames);

private:
    // What the per-frame reports follow, found in one walk over the world.
    struct Watched {
        std::vector<DialogDisplay*> bubbles;
        std::vector<UITargetObject*> indicators;
        std::vector<EnemyMover*> movers;
        std::vector<VFXHolder*> holders;
        std::vector<MiniGameCompleteMenu*> results;
    };
    void ReportPlay(engine::World& world);
    void ReportCutscenes(const Watched& watched);
    void ReportEnemies(const Watched& watched);
    void ReportEffects(const Watched& watched);
    void NoteLeaderboardRank(engine::World& world, const Watched& watched);
    void ReportSettings();

    std::string scenes_;
    bool panelShown_ = false;
    std::string hint_;
    int lastFadeStep_ = -1;
    int lastBarStep_ = -1;
    std::vector<std::string> toastsShown_;  // the text of each toast of the pool while it shows
    const void* hub_ = nullptr;             // the play scene's hub the fields below are about
    std::string objective_;
    std::vector<std::string> hudTexts_;
    std::vector<bool> completed_;
    long lastPositionSecond_ = -1;
    std::vector<std::string> dialogLines_;      // the bubbles' lines on screen
    std::vector<std::string> indicatorsShown_;  // the targets indicators point at, with their place
    struct EnemySeen {
        const void* mover;
        int state;
    };
    std::vector<EnemySeen> enemies_;  // each enemy of the play scene with the state last reported
    struct EffectSeen {
        const void* effect;
        bool playing;
        float time;
    };
    std::vector<EffectSeen> effects_;  // each effect of the holders' tables with its last play state
    std::vector<std::string> ranks_;  // by mini-game index: the player's rank as its rows last showed it
    std::string screen_;
    std::string quality_;
    float timeScale_ = 1.0f;
};

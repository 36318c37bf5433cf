#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

// Prints what a player would see change: the loaded scenes, the loading
// screen's panel, texts and progress.
class PlayReporter {
public:
    void AfterFrame(engine::World& world);
    void Summary(engine::World& world, std::uint64_t frames);

private:
    std::string scenes_;
    bool panelShown_ = false;
    std::string hint_;
    int lastFadeStep_ = -1;
    int lastBarStep_ = -1;
    std::vector<std::string> toastsShown_;  // the text of each toast of the pool while it shows
};

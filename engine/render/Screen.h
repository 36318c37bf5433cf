#pragma once

#include "engine/core/Event.h"

namespace engine {

class World;

// The device's screen as the game sees it headless: each world has its
// own, starting at 1080 x 1920 and the system's sleep setting; with no world
// it reads as those defaults and ignores changes.
struct Screen {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int SleepTimeout();
    static void SetSleepTimeout(int value);  // seconds, or NeverSleep / SystemSetting
    static int Width();
    static int Height();
    static void SetResolution(int width, int height);
    // Raised inside SetResolution when the size really changes, so what is
    // laid out on the screen follows before anything reads it again.
    static Event<>& ResolutionChanged(World& world);
};

}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// The clocks of the current world, as game code reads them.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // seconds of scaled time per physics step

    static float GetTime();                 // scaled seconds since start-up (fixed time inside a fixed step)
    static float DeltaTime();               // scaled seconds of this frame (the fixed step inside a fixed step)
    static float UnscaledDeltaTime();       // real seconds of this frame
    static float UnscaledTime();            // real seconds since start-up, at this frame
    static float FixedDeltaTime();
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float RealtimeSinceStartup();    // real seconds now, read from the clock
    static std::uint64_t FrameCount();
    static float TimeSinceLevelLoad();      // scaled seconds since the last scene finished loading
};

struct TimeState {
    // Seconds the clocks' comparisons allow: a wait of 1 s stepped in 1/60 s
    // frames ends on frame 60, not 61.
    static constexpr double kEpsilon = 1e-6;

    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedTime = 0;
    double timeScale = 1;
    double levelLoadTime = 0;
    double fixedAccumulator = 0;
    double lastRealNow = 0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    double maximumDeltaTime = 1.0 / 3.0;  // longest scaled frame; longer real frames are cut
};

}  // namespace engine

#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class DeviceInputSource;
class GameWindow;
class SoundOutput;
class World;
}  // namespace engine

// `lantern --window`: the game played live in a window. Each frame takes
// the player's input at its start, steps the world by the time the last
// frame really took (or by --dt when given, so a run is the same on any
// machine), draws it and shows it, then waits for the next frame at the
// game's target frame rate. Input is shown by the frame that reads it.
class WindowRun {
public:
    struct Options {
        bool enabled = false;          // --window
        std::string size = "540x960";  // --size, the window's size at the start
        std::string saveFrame;         // --save-frame: the last frame, read back from the window, as PNG
        bool mute = false;             // --mute: no sound
    };

    WindowRun();
    ~WindowRun();

    // Opens the window; the reason when there is no display, no GL, or the
    // options are wrong (the program then exits 2).
    std::optional<std::string> Open(const Options& options);
    bool IsOpen() const { return window_ != nullptr; }

    // Once the world has booted (and a script, if any, is its input): the
    // device's input, text input for the fields, and the speakers.
    void Attach(engine::World& world);

    // Waits until the next frame is due (`period` after the last began) and
    // returns the seconds the world steps: `fixedStep` when above 0, else the
    // time since the last frame began.
    double NextFrame(double period, double fixedStep);
    // After the frame's simulation: draws and shows it.
    void Show(const engine::World& world);
    // At the end of the run, before the world goes: saves the frame asked
    // for and logs the frame rate and where the time went. False with the
    // reason when the frame cannot be written.
    bool Finish(const engine::World& world, std::string& error);

private:
    using Clock = std::chrono::steady_clock;

    Options options_;
    std::unique_ptr<engine::GameWindow> window_;
    engine::DeviceInputSource* input_ = nullptr;  // owned by the world's input system
    std::unique_ptr<engine::SoundOutput> speakers_;
    std::optional<Clock::time_point> lastFrame_;
    Clock::time_point simulationStart_, firstFrame_;
    std::uint64_t frames_ = 0;
    double simulation_ = 0, draw_ = 0, swap_ = 0;  // summed seconds
};

/*
 * Runs the live window's side of the main loop: opening, pacing, presenting and closing report.
 * Open must succeed before Attach ties the world to the window's input and sound; then every frame
 * calls NextFrame, steps the world and calls Show, and Finish ends the run. NextFrame and Show
 * share the time stamps and sums that Finish turns into averages. While no window is open, Attach,
 * Show and Finish do nothing.
 */
#include "WindowRun.h"

#include "FrameOutput.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Image.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DeviceInputSource.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/SoundOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

// A frame never steps the world by more than this, so a stall (the window
// dragged, the machine busy) is a slow moment rather than a leap.
constexpr double kLongestStep = 0.25;
// ... nor by less than the shortest frame a run accepts.
constexpr double kShortestStep = 1e-6;

// The screens' back and pause buttons, which Escape taps, the first that shows.
const std::vector<std::string> kBackButtons = {
    "Canvas/OptionsScreen(Clone)/Back",      "Canvas/CustomizationScreen(Clone)/Back",
    "Canvas/MiniGameMenu(Clone)/Back",       "Canvas/PauseScreen(Clone)/Resume",
    "Canvas/HUDScreen(Clone)/PauseBtn",      "Canvas/BossHUDScreen(Clone)/PauseBtn",
    "Canvas/Header/LeftBtn",
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

// Defined here, where GameWindow and SoundOutput are complete types; the header only
// forward-declares them, and unique_ptr needs the full type to delete them.
WindowRun::WindowRun() = default;
WindowRun::~WindowRun() = default;

std::optional<std::string> WindowRun::Open(const Options& options) {
    if (!options.enabled) return std::nullopt;
    const auto size = FrameOutput::ParseSize(options.size);
    if (!size) return "--size must be WIDTHxHEIGHT, each a whole number from 16 to 8192 (got \"" + options.size + "\")";
    engine::GameWindow::Options w;
    w.width = size->first;
    w.height = size->second;
    std::string why;
    window_ = engine::GameWindow::Open(w, why);
    if (!window_) return "--window: " + why;
    options_ = options;
    return std::nullopt;
}

// The callbacks below capture this, so the WindowRun must stay in place and outlive the world's
// input.
void WindowRun::Attach(engine::World& world) {
    if (!window_) return;
    engine::DeviceInputSource::Options o;
    o.backButtons = kBackButtons;
    o.windowWidth = window_->Width();
    o.windowHeight = window_->Height();
    auto source = engine::DeviceInputSource::Open(o);
    if (source) {
        input_ = source.get();
        auto viewport = [this] {
            const auto v = window_->Viewport();
            input_->SetViewport(v.x, v.y, v.width, v.height);
        };
        // Set once by hand, since onResize only covers later changes; there the window takes its
        // new size before the viewport is read back.
        viewport();
        input_->onResize = [this, viewport](int width, int height) {
            window_->Resized(width, height);
            viewport();
        };
        // The move gives the source away, so input_ and onResize are set before it.
        world.EnsureSystem<engine::InputSystem>()->AddSource(std::move(source));
    }
    // Typed text arrives as text events (the name field takes them).
    SDL_StartTextInput();
    if (!options_.mute) speakers_ = engine::SoundOutput::Open(engine::AudioDevice::Of(world).Mixer());
    engine::Log::Debug("Window: " + std::to_string(window_->Width()) + "x" + std::to_string(window_->Height()) +
                      " on " + window_->Driver() + ", " + window_->GlVersion() +
                      (window_->Vsync() ? ", vsync" : ", no vsync"));
}

double WindowRun::NextFrame(double period, double fixedStep) {
    auto now = Clock::now();
    if (lastFrame_) {
        // Sleep only what is left of the frame: under vsync the swap has
        // mostly waited already.
        const auto due = *lastFrame_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        if (due > now) {
            std::this_thread::sleep_until(due);
            now = Clock::now();
        }
    } else {
        firstFrame_ = now;
    }
    // The first frame has nothing to measure from, so it steps one period. A fixed step skips the
    // clamp, so a replay gets its exact times.
    double step = fixedStep > 0 ? fixedStep : lastFrame_ ? Seconds(now - *lastFrame_) : period;
    if (fixedStep <= 0) step = std::clamp(step, kShortestStep, kLongestStep);
    lastFrame_ = now;
    simulationStart_ = now;
    return step;
}

// Simulation time is all that passed since NextFrame returned, so the caller's other work before
// this call counts too.
void WindowRun::Show(const engine::World& world) {
    if (!window_) return;
    simulation_ += Seconds(Clock::now() - simulationStart_);
    window_->Present(world);
    draw_ += window_->LastTiming().draw;
    swap_ += window_->LastTiming().swap;
    ++frames_;
}

bool WindowRun::Finish(const engine::World& world, std::string& error) {
    if (!window_) return true;
    if (frames_ > 0) {
        // The wall time includes NextFrame's sleeps, so the three averages need not add up to a
        // whole frame. 120 frames in 2 s with 0.6 s of simulation log 60.0 a second and 5.00 ms.
        const double wall = std::max(1e-9, Seconds(Clock::now() - firstFrame_));
        char text[256];
        const double n = double(frames_);
        std::snprintf(text, sizeof text,
                      "Window: %llu frames in %.2f s (%.1f a second); per frame %.2f ms simulation, %.2f ms "
                      "drawing, %.2f ms swapping",
                      static_cast<unsigned long long>(frames_), wall, n / wall, simulation_ / n * 1e3,
                      draw_ / n * 1e3, swap_ / n * 1e3);
        engine::Log::Debug(text);
    }
    // The speakers were opened on the world's mixer, so they go while the world still exists.
    speakers_.reset();
    if (options_.saveFrame.empty()) return true;
    return engine::gfx::WritePng(window_->Capture(world), options_.saveFrame, error);
}

#pragma once

#include "engine/input/InputSource.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct InputStep;

// The player's own input from SDL2's event queue, turned into the steps an
// input script is made of and applied the same way (InputStep::Apply), so the
// game cannot tell it from a script and a recorder can write it down as one.
//
//   mouse (left button) and touch (the first finger)  press, drag, release
//   W A S D and the arrow keys                        "Horizontal" and "Vertical"
//   Space                                             "Jump"
//   Escape                                            a tap on the screen's back or pause button
//   text input, composition, Backspace, Enter         the field being edited
//   the window's focus                                the application's focus
//   quitting (closing the window)                     the application quits
//
// Window pixels (origin top-left) are mapped from the viewport, the part of
// the window showing the game, onto the game's screen (origin bottom-left).
// While a field is being edited the movement keys, Space, and letters are
// its text, not movement. Each frame takes at most `eventsPerFrame` events
// off the queue, in order, and leaves the rest for the next frames, so a
// flood of events cannot stall a frame; consecutive pointer moves and
// consecutive typed text in a frame are taken as one step each.
class DeviceInputSource final : public InputSource {
public:
    struct Options {
        // Object paths of the screens' back and pause buttons. Escape taps
        // the first that is active and not covered by anything at its centre.
        std::vector<std::string> backButtons;
        std::size_t eventsPerFrame = 1024;
        int windowWidth = 540, windowHeight = 960;
    };

    // Starts SDL's event queue; null after a warning saying why when SDL
    // cannot start it.
    static std::unique_ptr<DeviceInputSource> Open(Options options);
    ~DeviceInputSource() override;
    DeviceInputSource(const DeviceInputSource&) = delete;
    DeviceInputSource& operator=(const DeviceInputSource&) = delete;

    void Feed(InputSystem& input, double realTimeSeconds) override;

    // The window's size in pixels; the viewport becomes the whole window.
    void SetWindowSize(int width, int height);
    // The part of the window showing the game, in window pixels.
    void SetViewport(int x, int y, int width, int height);
    // Called when the window's size changes, after the viewport became the
    // whole window (a letterboxing renderer sets its own there).
    std::function<void(int width, int height)> onResize;

    // Events taken off the queue by the last frame.
    std::size_t LastFrameEvents() const { return lastFrameEvents_; }

private:
    DeviceInputSource() = default;

    struct Viewport {
        int x = 0, y = 0, width = 1, height = 1;
    };

    void Apply(InputStep& step, InputSystem& input, double now);
    void UpdateAxes(InputSystem& input, double now);
    void Back(InputSystem& input, double now);

    Options options_;
    Viewport viewport_;
    int windowWidth_ = 1, windowHeight_ = 1;
    std::set<int> held_;  // scancodes of the movement keys and Space held down
    float horizontal_ = 0.0f, vertical_ = 0.0f;
    bool jump_ = false;
    bool mouseDown_ = false;
    long long finger_ = -1;  // the finger that is the pointer, when one is down
    bool hasFocus_ = true;
    std::size_t lastFrameEvents_ = 0;
};

}  // namespace engine

#pragma once

#include "engine/gfx/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;
namespace gfx {
class Device;
class FrameRenderer;
}  // namespace gfx

// The game on the player's screen: a resizable SDL2 window with an OpenGL
// ES 3 context, drawn by the same renderer as the frames written to files.
// The game's screen keeps its own size and shape whatever the window's: the
// frame is drawn at the largest size of that shape that fits the window,
// centred, with black bars beside or above it, so a pointer's pixel maps to
// the same screen point in the window as in a headless run.
class GameWindow {
public:
    struct Options {
        std::string title = "Lantern";
        int width = 540, height = 960;  // the window's size at the start
        bool vsync = true;
    };
    // A part of the window, in pixels from its top-left corner.
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    // Where each frame's time went, in seconds, for the last frame shown.
    struct Timing {
        double draw = 0;  // the renderer and the copy into the window, until the GPU is done
        double swap = 0;  // handing the picture to the display (and waiting for its refresh)
    };

    // Opens the window on the display SDL finds (DISPLAY under X11); none,
    // with the reason, when there is no display or no OpenGL ES 3 context.
    static std::unique_ptr<GameWindow> Open(const Options& options, std::string& why);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The part of a window of `windowWidth` x `windowHeight` that shows a
    // screen of `screenWidth` x `screenHeight`: as large as fits, centred.
    static Rect Letterbox(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

    // The window's size in pixels and the part of it showing the game.
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Viewport() const { return viewport_; }
    // Follows the window's new size (the input's resize event says when).
    void Resized(int width, int height);
    // Whether the buffers swap with the display's refresh.
    bool Vsync() const { return vsync_; }
    // SDL's video driver the window is on ("x11", ...).
    std::string Driver() const;
    std::string GlVersion() const;

    // Draws the world into the window and shows it.
    void Present(const World& world);
    const Timing& LastTiming() const { return timing_; }
    // Draws the world into the window and reads it back, unshown.
    gfx::Image Capture(const World& world);

    // Called, once, when the display's connection breaks mid-run; the
    // process then ends with status 0, since nothing more can be drawn or
    // read from the player (under X11 the library cannot carry on past a
    // lost connection). Set it to write what must outlive the run.
    static void OnDisplayLost(std::function<void()> handler);

private:
    GameWindow() = default;
    void Draw(const World& world);

    void* window_ = nullptr;  // SDL_Window
    std::unique_ptr<gfx::Device> device_;
    std::unique_ptr<gfx::FrameRenderer> renderer_;
    int width_ = 0, height_ = 0;
    Rect viewport_;
    bool vsync_ = false;
    Timing timing_;
};

}  // namespace engine

#include "engine/platform/GameWindow.h"

#include "engine/core/Log.h"
#include "engine/gfx/Device.h"
#include "engine/gfx/FrameRenderer.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

std::function<void()>& DisplayLostHandler() {
    static std::function<void()> handler;
    return handler;
}

// Xlib calls this when the server's connection breaks and ends the process
// when it returns; the run's own ending is done first.
int DisplayLost(Display*) {
    static bool once = false;
    if (!once) {
        once = true;
        std::fprintf(stderr, "lantern: the display went away; quitting\n");
        if (auto& handler = DisplayLostHandler()) handler();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void GameWindow::OnDisplayLost(std::function<void()> handler) {
    DisplayLostHandler() = std::move(handler);
}

GameWindow::Rect GameWindow::Letterbox(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    if (screenWidth <= 0 || screenHeight <= 0) return {0, 0, windowWidth, windowHeight};
    // The wider of the two shapes loses width to bars at its sides, the taller height above and below.
    Rect r;
    if (std::int64_t(windowWidth) * screenHeight > std::int64_t(windowHeight) * screenWidth) {
        r.height = windowHeight;
        r.width = int(std::int64_t(windowHeight) * screenWidth / screenHeight);
    } else {
        r.width = windowWidth;
        r.height = int(std::int64_t(windowWidth) * screenHeight / screenWidth);
    }
    // The smallest frame the device draws; in a window smaller still it hangs over the edges.
    if (r.width < 16 || r.height < 16) {
        if (screenWidth <= screenHeight) {
            r.width = 16;
            r.height = int(std::int64_t(16) * screenHeight / screenWidth);
        } else {
            r.height = 16;
            r.width = int(std::int64_t(16) * screenWidth / screenHeight);
        }
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options, std::string& why) {
    // Ctrl-C stays the program's own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        why = "no display to open a window on (SDL's video driver is \"" + driver + "\")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    gfx::Device::SetContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn offscreen with its own depth and stencil; the window only shows it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        why = std::string("cannot open an OpenGL ES 3 window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->window_ = window;
    w->device_ = gfx::Device::CreateForWindow(window, why);
    if (!w->device_) return nullptr;  // the destructor closes the window
    w->renderer_ = std::make_unique<gfx::FrameRenderer>(*w->device_);
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    if (driver == "x11") XSetIOErrorHandler(DisplayLost);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    w->Resized(width, height);
    return w;
}

GameWindow::~GameWindow() {
    renderer_.reset();
    device_.reset();
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::string GameWindow::Driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string GameWindow::GlVersion() const {
    return device_->Version();
}

void GameWindow::Resized(int width, int height) {
    // The drawable's pixels, which are the window's own unless the display scales.
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The game's screen shape; the frame drawn in it keeps that shape.
    viewport_ = Letterbox(width_, height_, Screen::Width(), Screen::Height());
    std::string why;
    if (!device_->Resize(viewport_.width, viewport_.height, why)) Log::Warning("Window: " + why);
}

void GameWindow::Draw(const World& world) {
    const auto start = std::chrono::steady_clock::now();
    renderer_->Draw(world);
    // GL's rows count from the bottom: the bar below the frame is the window's height less its top and the frame.
    device_->ShowInWindow(viewport_.x, height_ - viewport_.y - viewport_.height, width_, height_);
    device_->Finish();
    timing_.draw = Since(start);
}

void GameWindow::Present(const World& world) {
    Draw(world);
    const auto start = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    timing_.swap = Since(start);
}

gfx::Image GameWindow::Capture(const World& world) {
    Draw(world);
    return device_->ReadWindowPixels(width_, height_);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
namespace gfx {
class Device;
class FrameRenderer;
}  // namespace gfx
}  // namespace engine

// `lantern --frames DIR`: draws what the player sees after every Nth frame
// and writes it as DIR/frame_NNNNNN.png (the frame's number in the run).
// Drawing only reads the world, so a run plays the same with or without it.
class FrameOutput {
public:
    struct Options {
        std::string folder;            // empty: no frames
        std::string every = "1";       // --frame-every, a whole number of frames
        std::string size = "540x960";  // --size, WIDTHxHEIGHT in pixels
    };

    FrameOutput();
    ~FrameOutput();

    // Reads "WxH" with each side a whole number from 16 to 8192.
    static std::optional<std::pair<int, int>> ParseSize(const std::string& text);

    // Checks the options, makes the folder and the GL context; the reason,
    // naming the option, when any of that fails. Nothing to do without a folder.
    std::optional<std::string> Open(const Options& options);
    bool IsOpen() const { return device_ != nullptr; }

    // After frame number `frame` (1 for the first) of the run: draws and
    // writes it when it is due; false with the reason when the file cannot
    // be written.
    bool AfterFrame(const engine::World& world, std::uint64_t frame, std::string& error);
    int FramesWritten() const { return written_; }

private:
    std::string folder_;
    std::uint64_t every_ = 1;
    std::unique_ptr<engine::gfx::Device> device_;
    std::unique_ptr<engine::gfx::FrameRenderer> renderer_;
    int written_ = 0;
};

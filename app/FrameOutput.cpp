/*
 * Writes chosen frames of a running world as numbered PNG files, drawn on an offscreen OpenGL ES
 * device. Open comes first: it checks the options, tries the folder, and creates the device and
 * then the renderer. AfterFrame relies on that device as the sign that output is on, and without
 * one it reports success and draws nothing.
 */
#include "FrameOutput.h"

#include "engine/gfx/Device.h"
#include "engine/gfx/FrameRenderer.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The whole text must be digits: from_chars takes no leading space or sign for an unsigned value,
// "12a" stops before the end, and a number too large for 64 bits sets ec.
std::optional<std::uint64_t> ParseWhole(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

// Defined here because the header only declares the device and the renderer, and unique_ptr needs
// their full types to delete them.
FrameOutput::FrameOutput() = default;
FrameOutput::~FrameOutput() = default;

std::optional<std::pair<int, int>> FrameOutput::ParseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseWhole(std::string_view(text).substr(0, x));
    auto h = ParseWhole(std::string_view(text).substr(x + 1));
    // The range is tested on the 64-bit values, before the narrowing to int. "640x480x2" has
    // already failed, since its second part is "480x2".
    if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return std::nullopt;
    return std::pair{int(*w), int(*h)};
}

std::optional<std::string> FrameOutput::Open(const Options& options) {
    // Size and interval are checked even when no folder is given, so a mistyped option is reported
    // either way.
    const auto size = ParseSize(options.size);
    if (!size) return "--size must be WIDTHxHEIGHT, each a whole number from 16 to 8192 (got \"" + options.size + "\")";
    const auto every = ParseWhole(options.every);
    if (!every || *every < 1)
        return "--frame-every must be a whole number of frames, 1 or more (got \"" + options.every + "\")";
    if (options.folder.empty()) return std::nullopt;
    // The folder must take files before the run starts, not fail on its first frame.
    std::error_code ec;
    std::filesystem::create_directories(options.folder, ec);
    const auto probe = std::filesystem::path(options.folder) / ".lantern-frames-probe";
    {
        // The block closes the probe before it is removed. ec still holds the result of making the
        // folder.
        std::ofstream out(probe);
        if (ec || !out) return "--frames: cannot write into the folder \"" + options.folder + "\"";
    }
    std::filesystem::remove(probe, ec);
    std::string why;
    device_ = engine::gfx::Device::CreateOffscreen(why);
    if (!device_) return "--frames: no OpenGL ES 3 context can be made here: " + why;
    if (!device_->Resize(size->first, size->second, why)) {
        // Dropping the device keeps IsOpen false after a failed Open.
        device_.reset();
        return "--frames: " + why;
    }
    renderer_ = std::make_unique<engine::gfx::FrameRenderer>(*device_);
    folder_ = options.folder;
    every_ = *every;
    return std::nullopt;
}

bool FrameOutput::AfterFrame(const engine::World& world, std::uint64_t frame, std::string& error) {
    if (!device_ || frame % every_ != 0) return true;
    renderer_->Draw(world);
    char name[40];
    std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
    if (!engine::gfx::WritePng(device_->ReadPixels(), (std::filesystem::path(folder_) / name).string(), error))
        return false;
    ++written_;
    return true;
}

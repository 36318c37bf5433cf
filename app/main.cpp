// lantern: boots the bundled game from its first scene and plays it headless,
// printing the log with the simulated time of each line.

#include "PlayReporter.h"

#include "engine/EngineClasses.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"
#include "game/flow/GameConstants.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

namespace {

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "lantern";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "lantern";
    return std::filesystem::current_path() / ".lantern-data";
}

// Settings of the content folder's config.json (all optional).
void ApplyConfig(const std::filesystem::path& contentDir) {
    auto path = contentDir / "config.json";
    if (!std::filesystem::exists(path)) return;
    engine::Json config = engine::SceneLoader::ReadFile(path.string());
    auto probe = config.find("connectivityProbe");
    if (probe == config.end()) return;
    auto& settings = engine::ConnectivityProbe::Settings();
    if (auto url = probe->find("url"); url != probe->end()) {
        if (!url->is_string()) throw engine::ContentError(path.string() + ": connectivityProbe.url must be a string");
        settings.url = url->get<std::string>();
    }
    if (auto t = probe->find("timeoutSeconds"); t != probe->end()) {
        if (!t->is_number() || t->get<double>() <= 0)
            throw engine::ContentError(path.string() + ": connectivityProbe.timeoutSeconds must be a positive number");
        settings.timeoutSeconds = t->get<double>();
    }
}

void PrintEntry(const engine::LogEntry& e) {
    std::printf("[%9.3f] %-7s %s", e.time, engine::EnumName(e.level).c_str(), e.message.c_str());
    if (!e.context.empty()) std::printf("  (%s)", e.context.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Lantern: plays the bundled game headless and prints what happens."};
    std::string content = LANTERN_CONTENT_DIR;
    std::string data = DefaultDataFolder().string();
    double seconds = 8.0;
    double dt = 1.0 / 60.0;
    bool realtime = false;
    long long seed = -1;
    cli.add_option("--content", content, "content folder (scenes, templates, assets)")->capture_default_str();
    cli.add_option("--data", data, "folder for the player's data (preferences)")->capture_default_str();
    cli.add_option("--seconds", seconds, "simulated seconds to play")->capture_default_str()->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", dt, "seconds per frame")->capture_default_str()->check(CLI::PositiveNumber);
    cli.add_flag("--realtime", realtime, "follow the wall clock instead of stepping frames");
    cli.add_option("--seed", seed, "seed of the shared random generator (default: from the clock)");
    std::string input;
    cli.add_option("--input", input, "an input script to play (taps, drags, axes, typing, focus)");
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "also print what the audio device plays and every button click");
    CLI11_PARSE(cli, argc, argv);
    engine::AudioDevice::SetVerbose(verbose);
    engine::Button::SetLogClicks(verbose);

    int sink = engine::Log::AddSink(PrintEntry);

    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "lantern: cannot create the data folder %s: %s\n", data.c_str(), ec.message().c_str());
        return 2;
    }
    engine::PlayerPrefs::Open(data);

    engine::WorldOptions options;
    if (realtime) options.clock = std::make_unique<engine::SystemClock>();
    options.seed = seed >= 0 ? static_cast<std::uint32_t>(seed)
                             : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    int status = 0;
    {
        engine::World world(std::move(options));
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        PlayReporter reporter;
        try {
            ApplyConfig(content);
            world.Assets().Open(content);
            world.Scenes().OpenBuildList(content);
            const std::string& first = world.Scenes().BuildList().front();
            engine::Log::Debug("Booting from scene \"" + first + "\", content " + content + ", data " + data);
            world.Scenes().LoadNow(first, engine::LoadSceneMode::Single);
            if (!input.empty()) engine::ScriptedInputSource::Play(world, input);
        } catch (const engine::ContentError& e) {
            std::fprintf(stderr, "lantern: bad content: %s\n", e.what());
            engine::PlayerPrefs::Close();
            engine::Log::RemoveSink(sink);
            return 1;
        }

        auto start = std::chrono::steady_clock::now();
        std::uint64_t frames = 0;
        auto elapsed = [&] {
            return realtime ? world.GetClock().Now() : world.TimeData().unscaledTime;
        };
        while (elapsed() + 1e-9 < seconds) {
            if (realtime) {
                world.Tick();
                // Frames at most every dt of wall time, so the run does not spin.
                auto next = start + std::chrono::duration<double>(static_cast<double>(frames + 1) * dt);
                while (std::chrono::steady_clock::now() < next) {
                }
            } else {
                world.Step(dt);
            }
            ++frames;
            reporter.AfterFrame(world);
            if (!world.Scenes().LastError().empty()) {
                std::fprintf(stderr, "lantern: bad content: %s\n", world.Scenes().LastError().c_str());
                status = 1;
                break;
            }
        }
        // The world's teardown stops every sound; that is not part of the play.
        engine::AudioDevice::SetVerbose(false);
        reporter.Summary(world, frames);
    }
    engine::PlayerPrefs::Close();
    engine::Log::RemoveSink(sink);
    return status;
}

// lantern: boots the bundled game from its first scene and plays it headless,
// printing the log with the simulated time of each line.

#include "EditCommand.h"
#include "FrameOutput.h"
#include "OpenFileLimit.h"
#include "PlayReporter.h"
#include "StartScene.h"
#include "WindowRun.h"
#include "ServicesWiring.h"

#include "engine/EngineClasses.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/SoundOutput.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Application.h"
#include "engine/services/AdsClient.h"
#include "engine/services/LocalNotifications.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/DebugBuild.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/rig/CameraBrain.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"
#include "game/flow/GameConstants.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <thread>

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
    engine::Json config = engine::ReadContentFile(path);
    if (auto version = config.find("version"); version != config.end()) {
        if (!version->is_string() || version->get_ref<const std::string&>().empty() ||
            version->get_ref<const std::string&>().size() > 64)
            throw engine::ContentError(path.string() + ": version must be a text of 1 to 64 characters");
        engine::Application::SetVersion(version->get<std::string>());
    }
    engine::ConnectivityProbe::ApplyConfig(config, path.string());
}

// The shortest frame the run accepts; anything shorter would take an age to
// play even a second.
constexpr double kShortestFrameSeconds = 1e-6;

// The first reason the play length and frame time cannot make a run that
// ends, or nothing when they can.
std::optional<std::string> CheckTiming(double seconds, double dt) {
    char text[256];
    if (!std::isfinite(seconds) || seconds < 0) {
        std::snprintf(text, sizeof text, "--seconds must be a finite number of seconds, 0 or more (got %g)", seconds);
        return text;
    }
    if (!std::isfinite(dt) || dt <= 0) {
        std::snprintf(text, sizeof text, "--dt must be a finite number of seconds above 0 (got %g)", dt);
        return text;
    }
    if (dt < kShortestFrameSeconds) {
        std::snprintf(text, sizeof text, "--dt %g is too short: a frame takes at least %g s", dt,
                      kShortestFrameSeconds);
        return text;
    }
    // The clock sums frame times; near the end of the run a frame must still move it.
    if (seconds + dt <= seconds) {
        std::snprintf(text, sizeof text, "--dt %g is too short to advance the clock at %g s (--seconds)", dt, seconds);
        return text;
    }
    return std::nullopt;
}

// A seed is a whole number that fits the generator's 32 bits; anything else
// is refused instead of being read as some other seed.
std::optional<std::uint32_t> ParseSeed(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

// Sleeps in slices of at most a second, so a far-off target (a long --dt)
// never overflows the clock's own tick count.
void SleepUntil(std::chrono::time_point<std::chrono::steady_clock, std::chrono::duration<double>> target) {
    for (;;) {
        std::chrono::duration<double> left = target - std::chrono::steady_clock::now();
        if (left.count() <= 0) return;
        std::this_thread::sleep_for(std::min(left, std::chrono::duration<double>(1.0)));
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
    cli.add_option("--content", content, "content folder (scenes, templates, assets)")->capture_default_str();
    cli.add_option("--data", data, "folder for the player's data (preferences)")->capture_default_str();
    std::string seedText;
    cli.add_option("--seconds", seconds, "seconds to play (finite, 0 or more)")->capture_default_str();
    cli.add_option("--dt", dt, "seconds per frame (finite, at least 1e-6)")->capture_default_str();
    cli.add_flag("--realtime", realtime, "follow the wall clock instead of stepping frames");
    bool sound = false;
    cli.add_flag("--sound", sound, "play the sound on this machine's audio device (heard in time with --realtime)");
    cli.add_option("--seed", seedText,
                   "seed of the shared random generator, 0 to 4294967295 (default: from the clock)");
    std::string deviceText;
    cli.add_option("--device", deviceText,
                   "the device to play as: low, mid (default), high, or MEM,GFX,CORES,MHZ (megabytes, megabytes, "
                   "cores, megahertz)");
    std::string startName;
    cli.add_option("--scene", startName,
                   "start in this chapter, mini-game or scene of the build list (through the loading screen)");
    std::string input;
    cli.add_option("--input", input,
                   "an input script to play (taps, drags, axes, typing, focus); a recorded one plays its own frames");
    std::string record;
    cli.add_option("--record", record,
                   "write what the player did, with every frame's time step, as an input script that replays the run");
    bool verbose = false;
    cli.add_flag("--verbose", verbose,
                 "also print what the audio device plays, every button click, outline and live camera change, particle effect plays, ambient light and floating text changes, ad shows, banners and notifications");
    bool debugBuild = false;
    cli.add_flag("--debug-build", debugBuild,
                 "play as a debug build: show what only developers see (the enemies' state labels)");
    // Game services: where the online calls go, and a fault script for the embedded server.
    std::string servicesMode;
    ServicesWiring::Choice servicesChoice;
    cli.add_option("--services", servicesMode, "game services: embedded (default), off, or a server's URL");
    cli.add_option("--services-faults", servicesChoice.faultsFile, "a fault script for the embedded services server");
    // Pictures of the play: off unless a folder is given.
    FrameOutput::Options frameOptions;
    cli.add_option("--frames", frameOptions.folder, "write what the player sees as PNG frames into this folder");
    cli.add_option("--frame-every", frameOptions.every, "with --frames: write every Nth frame (default 1)");
    cli.add_option("--size", frameOptions.size,
                   "with --frames: WIDTHxHEIGHT of the frames; with --window: the window's size at the start "
                   "(default 540x960)");
    // Live play in a window.
    WindowRun::Options windowOptions;
    cli.add_flag("--window", windowOptions.enabled,
                 "play live in a window (keys, mouse, touch, typing, sound) until it is closed or --seconds pass");
    cli.add_option("--save-frame", windowOptions.saveFrame,
                   "with --window: at the end, read the last frame back from the window and write it as this PNG");
    cli.add_flag("--mute", windowOptions.mute, "with --window: no sound");
    // A later --seconds, --dt, --seed, --input or --data wins, so `make play ARGS=...` can override its own.
    for (const char* name : {"--seconds", "--dt", "--seed", "--input", "--data"})
        cli.get_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Authoring: `lantern edit --scene NAME --object PATH --command NAME`,
    // or `lantern edit --scene ENV,STORY --bake-nav`.
    EditCommand editCommand;
    CLI::App* edit = cli.add_subcommand(
        "edit", "runs an authoring command on a component of a scene, in edit mode, and saves the scene; or bakes "
                "the navigation of scenes into content/nav/");
    edit->add_option("--scene", editCommand.scene,
                     "the scene to edit (a name of content/build.json); with --bake-nav, the scenes loaded together, "
                     "comma-separated (\"Chapter1Env,Chapter1\")")
        ->required();
    CLI::Option* bakeNav =
        edit->add_flag("--bake-nav", editCommand.bakeNav,
                       "bake the navigation mesh of the scenes and write it beside them as content/nav/SCENE.navmesh");
    edit->add_option("--object", editCommand.object, "the object, by its path in the scene (\"Root/Child\")")
        ->excludes(bakeNav);
    edit->add_option("--command", editCommand.command, "the command, as its component offers it (\"Create Fence\")")
        ->excludes(bakeNav);
    edit->fallthrough();  // --content may follow the subcommand too
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The parser prints what was wrong (or the help asked for); a mistake
        // exits 2 like every value refused below.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    if (*edit) {
        // An authoring command needs both; --bake-nav neither (CLI refuses them together).
        for (const auto& [value, name] : {std::pair{&editCommand.object, "--object"}, {&editCommand.command, "--command"}}) {
            if (!editCommand.bakeNav && value->empty()) {
                std::fprintf(stderr, "lantern edit: %s is required (or --bake-nav)\n", name);
                return 2;
            }
        }
        return editCommand.Run(content);
    }
    if (!record.empty() && realtime) {
        std::fprintf(stderr, "lantern: --record needs stepped frames; it cannot follow the wall clock (--realtime)\n");
        return 2;
    }
    if (auto problem = CheckTiming(seconds, dt)) {
        std::fprintf(stderr, "lantern: %s\n", problem->c_str());
        return 2;
    }
    std::optional<std::uint32_t> seed;
    if (cli.count("--seed")) {
        seed = ParseSeed(seedText);
        if (!seed) {
            std::fprintf(stderr, "lantern: --seed must be a whole number from 0 to 4294967295 (got \"%s\")\n",
                         seedText.c_str());
            return 2;
        }
    }
    engine::DeviceProfile device;
    if (cli.count("--device")) {
        std::string why;
        auto parsed = engine::DeviceProfile::Parse(deviceText, &why);
        if (!parsed) {
            std::fprintf(stderr, "lantern: --device: %s\n", why.c_str());
            return 2;
        }
        device = *parsed;
    }
    if (cli.count("--services")) {
        if (auto problem = ServicesWiring::CheckMode(servicesMode)) {
            std::fprintf(stderr, "lantern: --services: %s\n", problem->c_str());
            return 2;
        }
        servicesChoice.mode = servicesMode;
    }
    if (windowOptions.enabled && !frameOptions.folder.empty()) {
        std::fprintf(stderr, "lantern: --frames cannot be written while playing in a --window\n");
        return 2;
    }
    WindowRun window;
    windowOptions.size = frameOptions.size;
    if (auto problem = window.Open(windowOptions)) {
        std::fprintf(stderr, "lantern: %s\n", problem->c_str());
        return 2;
    }
    // In a window the game plays until the player closes it, unless told how long.
    if (window.IsOpen() && !cli.count("--seconds")) seconds = std::numeric_limits<double>::infinity();
    FrameOutput frameOutput;
    if (auto problem = frameOutput.Open(frameOptions)) {
        std::fprintf(stderr, "lantern: %s\n", problem->c_str());
        return 2;
    }
    engine::AudioDevice::SetVerbose(verbose);
    engine::Button::SetLogClicks(verbose);
    engine::OutlineEffect::SetLogChanges(verbose);
    engine::CameraBrain::SetLogChanges(verbose);
    engine::LocalNotifications::SetVerbose(verbose);
    engine::AdsClient::SetVerbose(verbose);
    engine::ParticleSystem::SetLogPlays(verbose);
    engine::RenderSettings::SetLogChanges(verbose);
    engine::TextMesh::SetLogChanges(verbose);

    int sink = engine::Log::AddSink(PrintEntry);
    // A low soft limit is often only a shell's default: take what the hard one allows.
    open_file_limit::Raise();

    // Creates the folder; when it cannot, or the store cannot be written, it logs why
    // and play goes on with preferences in memory.
    engine::PlayerPrefs::Open(data);

    engine::WorldOptions options;
    if (realtime) options.clock = std::make_unique<engine::SystemClock>();
    options.seed =
        seed ? *seed : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    int status = 0;
    ServicesWiring services;  // outlives the world, so no request is left without its server
    // A recorded script's frames, played in place of --dt (and of --seconds, unless given).
    std::vector<double> recordedFrames;
    engine::InputRecorder recorder;
    {
        engine::World world(std::move(options));
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        if (debugBuild) engine::DebugBuild::Set(true);
        PlayReporter reporter;
        engine::Application::SetDataPath(data);
        engine::SystemInfo::SetDeviceProfile(device);
        // Notifications that came due while the game was closed arrive at start-up.
        engine::LocalNotifications::Open();
        try {
            // The content is read before the services open their sockets and files.
            ApplyConfig(content);
            world.Assets().Open(content);
            engine::QualitySettings::Open(content);
            world.Scenes().OpenBuildList(content);
            services.Start(content, data, servicesChoice);
            // The ad network is a part of the services server.
            engine::AdsClient::SetBaseUrl(services.BaseUrl());
            std::optional<std::vector<std::string>> startScenes;
            if (!startName.empty()) startScenes = StartScene::Resolve(world, startName);
            const std::string& first = world.Scenes().BuildList().front();
            engine::Log::Debug("Booting from scene \"" + first + "\", content " + content + ", data " + data);
            world.Scenes().LoadNow(first, engine::LoadSceneMode::Single);
            if (startScenes) StartScene::Open(world, *startScenes);
            if (!input.empty()) recordedFrames = engine::ScriptedInputSource::Play(world, input).Frames();
        } catch (const StartScene::UnknownName& e) {
            std::fprintf(stderr, "lantern: --scene: %s\n", e.what());
            engine::PlayerPrefs::Close();
            engine::Log::RemoveSink(sink);
            return 2;
        } catch (const engine::ContentReadError& e) {
            std::fprintf(stderr, "lantern: cannot read the content: %s\n", e.what());
            engine::PlayerPrefs::Close();
            engine::Log::RemoveSink(sink);
            return 1;
        } catch (const engine::ContentError& e) {
            std::fprintf(stderr, "lantern: bad content: %s\n", e.what());
            engine::PlayerPrefs::Close();
            engine::Log::RemoveSink(sink);
            return 1;
        } catch (const std::filesystem::filesystem_error& e) {
            // A content folder that cannot be listed (no handle left, no permission).
            std::fprintf(stderr, "lantern: cannot read the content: %s\n", e.what());
            engine::PlayerPrefs::Close();
            engine::Log::RemoveSink(sink);
            return 1;
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "lantern: game services: %s\n", e.what());
            engine::PlayerPrefs::Close();
            engine::Log::RemoveSink(sink);
            return 1;
        }

        // Only when asked: headless runs make no sound. Without a device play goes on silently.
        window.Attach(world);
        std::unique_ptr<engine::SoundOutput> speakers;
        if (sound && !window.IsOpen()) speakers = engine::SoundOutput::Open(engine::AudioDevice::Of(world).Mixer());

        if (!record.empty()) recorder.Listen(*world.EnsureSystem<engine::InputSystem>());
        const bool replaying = !recordedFrames.empty() && !realtime;
        const bool secondsGiven = cli.count("--seconds") > 0;
        std::size_t replayed = 0;

        auto start = std::chrono::steady_clock::now();
        std::uint64_t frames = 0;
        // Under the wall clock the frames follow the application's target
        // frame rate once the game sets one (the quality tiers do), unless
        // --dt is given; then, and before the game sets a rate, --dt.
        const bool dtGiven = cli.count("--dt") > 0;
        double paced = 0.0;  // wall seconds of the frames paced so far
        auto framePeriod = [&] {
            const int rate = engine::Application::TargetFrameRate();
            return rate > 0 && !dtGiven ? 1.0 / rate : dt;
        };
        auto elapsed = [&] {
            return realtime ? world.GetClock().Now() : world.TimeData().unscaledTime;
        };
        // A display lost mid-run ends it as closing the window does, from inside the display's library.
        engine::GameWindow::OnDisplayLost([&] {
            if (std::string why; !record.empty() && !recorder.Save(record, why))
                std::fprintf(stderr, "lantern: --record: %s\n", why.c_str());
            engine::PlayerPrefs::Close();
        });
        while (replaying ? replayed < recordedFrames.size() && (!secondsGiven || elapsed() + 1e-9 < seconds)
                         : elapsed() + 1e-9 < seconds) {
            if (window.IsOpen()) {
                // A recorded run's frames keep their own times; otherwise the frame's measured time, or --dt.
                const double step = replaying ? window.NextFrame(recordedFrames[replayed], recordedFrames[replayed])
                                              : window.NextFrame(framePeriod(), dtGiven ? dt : 0.0);
                if (replaying) ++replayed;
                world.Step(step);
                recorder.Frame(step);
            } else if (replaying) {
                world.Step(recordedFrames[replayed++]);
                recorder.Frame(recordedFrames[replayed - 1]);
            } else if (realtime) {
                world.Tick();
                // Sleep to the next frame, or to the end of the run when that comes first.
                using Seconds = std::chrono::duration<double>;
                auto now = std::chrono::steady_clock::now();
                paced += framePeriod();
                auto next = start + Seconds(paced);
                auto end = now + Seconds(std::max(0.0, seconds - elapsed()));
                SleepUntil(std::min(next, end));
            } else {
                world.Step(dt);
                recorder.Frame(dt);
            }
            ++frames;
            reporter.AfterFrame(world);
            window.Show(world);
            if (std::string why; !frameOutput.AfterFrame(world, frames, why)) {
                std::fprintf(stderr, "lantern: --frames: %s\n", why.c_str());
                status = 1;
                break;
            }
            if (engine::Application::IsQuitRequested()) break;
            if (!world.Scenes().LastError().empty()) {
                std::fprintf(stderr, "lantern: %s: %s\n",
                             world.Scenes().LastErrorIsUnreadable() ? "cannot read the content" : "bad content",
                             world.Scenes().LastError().c_str());
                status = 1;
                break;
            }
        }
        engine::GameWindow::OnDisplayLost(nullptr);
        if (std::string why; !window.Finish(world, why)) {
            std::fprintf(stderr, "lantern: --save-frame: %s\n", why.c_str());
            status = 1;
        }
        // The world's teardown stops every sound; that is not part of the play.
        engine::AudioDevice::SetVerbose(false);
        reporter.Summary(world, frames);
    }
    services.Stop();
    if (!record.empty()) {
        std::string why;
        if (!recorder.Save(record, why)) {
            std::fprintf(stderr, "lantern: --record: %s\n", why.c_str());
            status = 1;
        }
    }
    engine::PlayerPrefs::Close();
    engine::Log::RemoveSink(sink);
    return status;
}

#pragma once

#include <string>
#include <vector>

namespace engine {

// The running application as game code sees it: its version text, its data
// folder, opening an address outside the game, quitting and the debug pause.
// The state belongs to the current world (so each test starts afresh); every
// member needs one.
class Application {
public:
    // The "version" setting of content/config.json; "0.0.0" until set.
    static const std::string& Version();
    static void SetVersion(std::string version);

    // The folder that holds the player's data (preferences and the like).
    static const std::string& DataPath();
    static void SetDataPath(std::string path);

    // Asks the platform to open `url` (a store page, a web page). The URL
    // policy decides first; a refused address is a warning and false. Headless
    // nothing is launched: the address is recorded and written to the log.
    static bool OpenURL(const std::string& url);
    // What OpenURL accepted, in order.
    static const std::vector<std::string>& OpenedURLs();

    // Asks the application loop to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    // The frame rate the application aims at (frames per second); -1, the
    // default, leaves it to the platform. `lantern --realtime` paces its
    // frames by it when it is above 0.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Where a development build would stop in the debugger; here a log line.
    static void DebugPause();
};

}  // namespace engine

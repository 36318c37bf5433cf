#pragma once

#include "engine/core/ContentJson.h"

#include <string>

namespace engine {

// Where and how long IsInternetAvailable() looks.
struct ConnectivitySettings {
    std::string url = "https://example.com/";
    double timeoutSeconds = 1.0;  // whole probe: connect, request and status line
};

// Answers "can we reach the network right now?" with one small HTTP GET.
// Blocking: the game calls it on the main thread, which neither steps nor
// draws while it waits, so the wait is short and hard-bounded.
class ConnectivityProbe {
public:
    // The longest any probe blocks, name resolution and connect included,
    // whatever time-out it is given: a frame never stalls longer than this.
    static constexpr double kLongestSeconds = 1.0;

    // True when `url` passes the URL policy and answers with a status below 400
    // within the time-out (at most kLongestSeconds; a redirect is not followed
    // and counts as an answer). Only the status line and headers are read; the
    // connection is closed afterwards and nothing is logged. A non-positive
    // time-out is false.
    static bool IsReachable(const std::string& url, double timeoutSeconds);

    static ConnectivitySettings& Settings();
    // Takes the settings from the content's config.json (its optional
    // "connectivityProbe": {"url", "timeoutSeconds"}, the time-out above 0 and
    // at most kLongestSeconds); throws ContentError naming `file`, leaving the
    // settings alone.
    static void ApplyConfig(const Json& config, const std::string& file);
    // IsReachable with Settings().
    static bool IsInternetAvailable();
};

}  // namespace engine

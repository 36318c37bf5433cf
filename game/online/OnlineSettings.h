#pragma once

#include "engine/core/Serial.h"

#include <string>
#include <vector>

// The settings of the online components, from the "online" object of the
// content folder's config.json. A member that is missing keeps its default;
// one that is malformed is an error line and keeps its default too, so a bad
// config never stops the game.
struct OnlineSettings {
    // Schemes the update button may open a store page with. The engine's
    // URL policy still applies on top (http and https only, plain http only
    // to this machine).
    std::vector<std::string> storeSchemes{"https"};
    // The connectivity watcher's probe: the maker's site root over https
    // (plain http is accepted for this machine, so it may name a local
    // services server).
    std::string watcherUrl = "https://example.com/";
    double watcherTimeoutSeconds = 10.0;
    // The debug request screen's default address: the game's store page.
    std::string debugRequestUrl = "https://example.com/store/lantern";

    // The current world's settings, read from its content folder on first use.
    static OnlineSettings& Current();
    // Reads the "online" object of a config document over `settings`;
    // returns the faults found (one line each), empty when there were none.
    static std::vector<std::string> Apply(const engine::Json& config, OnlineSettings& settings);
};

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServicesError.h"

namespace server {

// What the server does to one request before (or instead of) answering it.
enum class FaultAction : int {
    None = 0,   // answer normally, after the delay if any
    Error = 1,  // answer with an error status
    Drop = 2,   // close the connection without answering
    Hang = 3,   // hold the request past any client time-out, then drop it
};
const char* FaultActionName(FaultAction action);

struct FaultRule {
    std::string method = "*";  // "GET", "POST", ... or "*"
    std::string path = "*";    // a path pattern where '*' stands for any run of characters
    int delayMs = 0;
    FaultAction action = FaultAction::None;
    int status = 0;            // for Error: 400 to 599
    int every = 1;             // applies to the n-th, 2n-th, ... request it matches
    int times = -1;            // applies at most this many times; -1 = without end
    int hangMs = 30000;        // for Hang: how long the request is held at most

    // Counters, advanced by Decide.
    std::int64_t matched = 0;
    std::int64_t applied = 0;
};

struct FaultDecision {
    FaultAction action = FaultAction::None;
    int delayMs = 0;
    int status = 0;
    int hangMs = 0;
    bool offline = false;
};

// Per method and path: delays, error statuses, dropped connections and hangs,
// so every failure the game handles can be made to happen on demand. Rules are
// looked at in order; the first whose turn it is decides. "offline" drops every
// request. Counting is deterministic, so a "flaky" script fails the same
// requests on every run. Not thread-safe: the server guards it.
class FaultScript {
public:
    // Script JSON:
    // {"offline": false,
    //  "rules": [{"method": "GET", "path": "/v1/leaderboards/*", "delayMs": 250,
    //             "status": 503 | "drop": true | "hang": true, "hangMs": 30000,
    //             "every": 2, "times": 5}]}
    static FaultScript FromJson(const nlohmann::json& script);
    static FaultScript FromFile(const std::filesystem::path& file);
    static FaultScript Offline();

    bool IsEmpty() const { return !offline && rules.empty() && ads.is_null(); }
    FaultDecision Decide(std::string_view method, std::string_view path);

    // '*' in the pattern matches any run of characters, itself included none.
    static bool PathMatches(std::string_view pattern, std::string_view path);

    bool offline = false;
    std::vector<FaultRule> rules;
    // The ad network's behaviour by unit while the script is in force (AdNetwork::SetScript).
    nlohmann::json ads;
};

// Reads a whole JSON file; a missing or malformed file is a ServicesError.
nlohmann::json LoadJsonFile(const std::filesystem::path& file);

}  // namespace server

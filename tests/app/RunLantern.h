#pragma once

#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace testing_app {

struct RunResult {
    int status = -1;     // the exit status; -1 when the run did not end normally
    std::string output;  // both streams, in the order written
};

// The exit status of a run that the watchdog had to stop.
constexpr int kTimedOut = 124;

// Runs the built program with `args`; with `watchdogSeconds`, a run still
// going after that long is stopped (and reads as kTimedOut), so a fault
// cannot hang the suite. `shellSetup` runs in the shell first and the program
// inherits what it sets (resource limits, ignored signals).
inline RunResult Lantern(const std::string& args, int watchdogSeconds = 0, const std::string& shellSetup = "") {
    std::string cmd = std::string(LANTERN_BINARY) + " " + args + " 2>&1";
    if (watchdogSeconds > 0) cmd = "timeout " + std::to_string(watchdogSeconds) + " " + cmd;
    if (!shellSetup.empty()) cmd = shellSetup + "; " + cmd;
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// How many times `what` occurs in `text`, without overlaps.
inline int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A run's log with the device's wall-clock dates (notification fire times,
// stamped from the real calendar) blanked, so two runs of one seed compare
// equal even when they straddle a second.
inline std::string WithoutWallClock(const std::string& log) {
    static const std::regex date(R"(\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2})");
    return std::regex_replace(log, date, "<date>");
}

}  // namespace testing_app

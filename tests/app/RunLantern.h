#pragma once

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
    std::string cmd = std::string(LANTERN_BINARY) + " " + args;
    if (watchdogSeconds > 0) cmd = "timeout " + std::to_string(watchdogSeconds) + " " + cmd;
    if (!shellSetup.empty()) cmd = shellSetup + "; " + cmd;
    // The streams are joined before the setup runs: under a tight open-file
    // limit the shell could not set up a redirection of its own any more.
    cmd = "{ " + cmd + "; } 2>&1";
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

// Each test gets its own empty folder, named after the suite's prefix, the
// process and the test, so suites run side by side never share a data folder;
// it goes afterwards, with whatever preferences the test opened.
class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               (prefix_ + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;

private:
    std::string prefix_;
};

}  // namespace testing_app

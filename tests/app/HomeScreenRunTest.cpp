// The home screen in the real program: a typed name goes through the filter
// into the store, and Exit ends the run cleanly before its time is up.

#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using RunResultOfLantern = testing_app::RunResult;

// A watchdog, so a quit that is never seen cannot hang the suite.
RunResultOfLantern RunLantern(const std::string& args) { return testing_app::Lantern(args, 120); }

}  // namespace

TEST(HomeScreenRun, ATypedNameIsStoredFilteredAndExitEndsTheRunWithStatusZero) {
    const fs::path data = fs::temp_directory_path() / ("lantern-home-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string content = LANTERN_CONTENT_DIR;
    const RunResultOfLantern run = RunLantern("--content " + content + " --data " + data.string() + " --seconds 30 --input " +
                               content + "/input/HomeNameAndExit.json");
    fs::remove_all(data);
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, std::regex(R"(Run finished: ([0-9.]+) s simulated)"))) << run.output;
    EXPECT_LT(std::stod(m[1].str()), 6.0) << "the run ends at the exit, not at its 30 s";
    EXPECT_NE(run.output.find("player: Zo\u00EB B7;"), std::string::npos) << run.output;
}

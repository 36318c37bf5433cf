// The home screen in the real program: a typed name goes through the filter
// into the store, and Exit ends the run cleanly before its time is up.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RunResultOfLantern {
    int status = -1;
    std::string output;
};

RunResultOfLantern RunLantern(const std::string& args) {
    // A watchdog, so a quit that is never seen cannot hang the suite.
    const std::string cmd = "timeout 120 " + std::string(LANTERN_BINARY) + " " + args + " 2>&1";
    RunResultOfLantern r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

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

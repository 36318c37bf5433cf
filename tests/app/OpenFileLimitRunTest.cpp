// The game plays on under a tight open-file limit (`ulimit -n`): what cannot
// fit is left out with a warning, and the run is the same story.

#include <gtest/gtest.h>

#include "app/RunLantern.h"

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kWalk = std::string(" --seconds 20 --seed 1 --input ") + LANTERN_CONTENT_DIR + "/input/Chapter1Walk.json";

// The text of every warning and error of a run's log, without the time.
std::vector<std::string> Complaints(const std::string& log) {
    static const std::regex line(R"(\[\s*[0-9.]+\] (Warning|Error) +([^\n]*))");
    std::vector<std::string> out;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        out.push_back((*it)[1].str() + " " + (*it)[2].str());
    return out;
}

// A fresh data folder for one run.
struct DataFolder {
    explicit DataFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("lantern-fdlimit-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataFolder() { fs::remove_all(path); }
    fs::path path;
};

}  // namespace

TEST(OpenFileLimitRunTest, UnderATightLimitTheChapterPlaysOnWithTheServicesLeftOutAndSaysSo) {
    // The complaints of the same walk with no limit: the game's own.
    DataFolder free("unlimited");
    const testing_app::RunResult baseline = testing_app::Lantern("--data " + free.path.string() + kWalk, 60);
    ASSERT_EQ(baseline.status, 0) << baseline.output;
    const std::vector<std::string> own = Complaints(baseline.output);
    const std::set<std::string> allowed(own.begin(), own.end());

    struct Case {
        int limit;
        bool servicesOn;
        bool prefsShort;  // too few handles for the preferences' file and its side files
    };
    const Case cases[] = {
        // The handles the run inherits decide how far the preferences get.
        {5, false, true},
        {8, false, false},
        {12, false, false},
        {16, false, false},
        {24, false, false},
        // Enough for the embedded services: nothing is left out.
        {64, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ulimit -n " + std::to_string(c.limit));
        DataFolder data(std::to_string(c.limit));
        // The complaints the limit adds, each once, from their start.
        std::vector<std::string> expect;
        if (!c.servicesOn)
            expect.push_back("Warning Game services: the open-file limit of " + std::to_string(c.limit) + " leaves ");
        if (c.prefsShort)
            expect.push_back("Error PlayerPrefs: cannot open \"" + (data.path / "prefs.sqlite3").string() +
                             "\" for writing");
        const testing_app::RunResult r =
            testing_app::Lantern("--data " + data.path.string() + kWalk, 60, "ulimit -n " + std::to_string(c.limit));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Run finished"), std::string::npos) << r.output;
        for (const char* line : {"Objective completed: Reach the Lamp", "Objective completed: Open the Gate"})
            EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
        EXPECT_EQ(r.output.find("lantern: "), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("signed in as ") != std::string::npos, c.servicesOn) << r.output;
        std::vector<int> seen(expect.size(), 0);
        for (const std::string& complaint : Complaints(r.output)) {
            bool known = allowed.count(complaint) > 0;
            for (std::size_t i = 0; i < expect.size(); ++i)
                if (complaint.rfind(expect[i], 0) == 0) {
                    ++seen[i];
                    known = true;
                }
            EXPECT_TRUE(known) << "a complaint of its own: " << complaint << "\n" << r.output;
        }
        for (std::size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(seen[i], 1) << expect[i] << "\n" << r.output;
    }
}

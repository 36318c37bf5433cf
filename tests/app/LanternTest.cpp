/*
 * Runs the program with chosen command lines and judges it from outside: by its exit status, the
 * text it prints and the files it leaves behind. The fixture gives each test a scratch folder
 * holding a content copy and a data folder, and a test typically breaks something there with
 * Write, starts the program through Lantern with the arguments from Args, and searches the output.
 * Runs within one test share that folder, so what one run stores is what the next finds, and
 * tables of cases must put back what the case before them changed. The checks cover start-up and
 * bad content, option values, storage that cannot be written, the game services, a scripted
 * chapter walk and the edit command.
 */
#include <gtest/gtest.h>

#include "app/RunLantern.h"
#include "support/TestScenes.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testing_app::kTimedOut;
using testing_app::Lantern;
using testing_app::RunResult;

// A scratch folder with a content copy to break and a data folder.
class LanternTest : public ::testing::Test {
protected:
    // Order matters: leftovers go first, then the data folder is created, which also creates the
    // root that the content copy is placed in.
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test's name does
        // the same for tests within one process.
        root = fs::temp_directory_path() /
               ("lantern-app-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by a run that was killed before
        // TearDown is cleared here; otherwise its stored player or broken content would leak into
        // this test.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        // With the test scenes: the edit command's tests work on the fence scene.
        testing_support::CopyContentWithTestScenes(root / "content");
    }
    void TearDown() override { fs::remove_all(root); }
    // The common start of a command line. std::to_string writes six decimals, so 3 becomes
    // 3.000000 and 0.1 becomes 0.100000. Tests append further options after it, and a later
    // --seconds or --data wins over the one given here.
    std::string Args(double seconds = 3) {
        return "--content " + (root / "content").string() + " --data " + (root / "data").string() +
               " --seconds " + std::to_string(seconds);
    }
    // Replaces the whole file at a path relative to the content folder. The stream is a temporary,
    // so the text is flushed and the file closed when the statement ends, before a following
    // Lantern call reads it. The parent folder must exist already: a stream that fails to open
    // reports nothing here.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / "content" / rel) << text; }
    fs::path root;
};

}  // namespace

TEST_F(LanternTest, BootsIntoTheHomeSceneAndKeepsThePlayerNameAcrossRuns) {
    RunResult first = Lantern(Args());
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Scenes loaded: UI"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Loading screen hidden"), std::string::npos);
    // Cuts the player's name out of the output: the 8 skipped characters are "player: ", and the
    // name ends at the first semicolon or newline. In "player: Player_7;" the marker is at 0 and
    // the semicolon at 16, so 16 - 0 - 8 = 8 characters are taken. Without the marker the result
    // is empty.
    auto name = [](const std::string& out) {
        auto at = out.find("player: ");
        return at == std::string::npos ? std::string() : out.substr(at + 8, out.find_first_of(";\n", at) - at - 8);
    };
    std::string player = name(first.output);
    // rfind with position 0 can match only at the very start, so this is a "starts with" test; an
    // empty name, from output without the marker, fails it too.
    EXPECT_EQ(player.rfind("Player_", 0), 0u) << first.output;
    // The same data folder with a seed of its own: the name has to come out of the store, whatever
    // the random numbers of this run would have produced.
    RunResult second = Lantern(Args(1) + " --seed 99");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(name(second.output), player);
}

TEST_F(LanternTest, BadContentStopsWithTheFileAndObjectPath) {
    // One way to break the boot scene: a label for failure messages, the scene's full text, and
    // the part of the message that must appear. The texts go wrong at successive depths, from JSON
    // that does not parse to a well-formed scene whose reference names no object; that last one
    // sits on a child, so the expected path is "A/B".
    struct Case {
        const char* what;
        std::string text;
        std::string expect;
    };
    std::vector<Case> cases = {
        {"broken JSON", "{\"objects\": [", "Boot.json: not valid JSON"},
        {"unknown type", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Nope"}]}]})",
         "unknown component type \"Nope\""},
        {"unknown field",
         R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "InitialSceneLoader", "fields": {"scene": "UI"}}]}]})",
         "object \"A\": component InitialSceneLoader: unknown field \"scene\""},
        {"dangling reference",
         R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B", "parent": "a", "components": [{"type": "LoadingScreen", "fields": {"panel": {"ref": "gone"}}}]}]})",
         "object \"A/B\": component LoadingScreen: field \"panel\": dangling reference to \"gone\""},
    };
    for (const auto& c : cases) {
        // Overwrites the same file in each round, so no case sees the text of the one before,
        // while the rest of the content stays whole.
        Write("scenes/Boot.json", c.text);
        RunResult r = Lantern(Args(1));
        // Any non-zero status will do here; what tells a refusal with a reason from some other
        // failure is the message checked next.
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.output.find("Boot.json"), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << c.what << "\n" << r.output;
    }
}

TEST_F(LanternTest, UnusableNumbersAreRefusedWithTheOptionNamed) {
    struct Case {
        const char* args;
        const char* expect;  // part of the message
    };
    // The seed cases sit just outside an unsigned 32-bit number, where a careless conversion would
    // wrap instead of refuse: -1 would become 4294967295, 4294967296 would become 0 and 4294967297
    // would become 1. The clock cases are finite and positive, yet a step that small is lost
    // against the time it is added to: a double near 1e12 has a spacing of about 0.0001, so adding
    // 0.00001 changes nothing.
    const Case cases[] = {
        {"--dt nan", "--dt must be a finite number"},
        {"--dt inf", "--dt must be a finite number"},
        {"--dt -0.5", "--dt must be a finite number"},
        {"--dt 0", "--dt must be a finite number"},
        {"--dt 1e-300", "--dt 1e-300 is too short"},
        {"--dt 1e-7", "--dt 1e-07 is too short"},
        {"--seconds nan", "--seconds must be a finite number"},
        {"--seconds inf", "--seconds must be a finite number"},
        {"--seconds -1", "--seconds must be a finite number"},
        {"--seconds 1e300", "too short to advance the clock"},
        {"--seconds 1e12 --dt 0.00001", "too short to advance the clock"},
        {"--seed -1", "--seed must be a whole number from 0 to 4294967295"},
        {"--seed 4294967296", "--seed must be a whole number from 0 to 4294967295"},
        {"--seed 4294967297", "--seed must be a whole number from 0 to 4294967295"},
        {"--seed 1.5", "--seed must be a whole number from 0 to 4294967295"},
        {"--seed ''", "--seed must be a whole number from 0 to 4294967295"},
        {"--seed 12abc", "--seed must be a whole number from 0 to 4294967295"},
    };
    // Built by hand rather than with Args, so that no --seconds value precedes the one a case is
    // about.
    const std::string base = "--content " + (root / "content").string() + " --data " + (root / "data").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // A run that is wrongly let through must still end: the watchdog stops it.
        RunResult r = Lantern(base + " " + c.args, 20);
        EXPECT_NE(r.status, 0) << r.output;
        // A stopped run has a non-zero status as well, so the check above alone would count a hang
        // as a refusal.
        EXPECT_NE(r.status, kTimedOut) << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Booting"), std::string::npos) << "refused before the game starts\n" << r.output;
    }
}

TEST_F(LanternTest, TheSeedRangeEndsAreAccepted) {
    // The two ends of the range that the refused seeds lie just beyond: 0 and 2^32 - 1.
    for (const char* seed : {"0", "4294967295"}) {
        SCOPED_TRACE(seed);
        RunResult r = Lantern(Args(0.1) + " --seed " + seed);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Run finished"), std::string::npos) << r.output;
    }
}

TEST_F(LanternTest, RealtimeEndsAtItsSecondsEvenWhenAFrameIsLonger) {
    // At most one frame (none when loading took the whole second), then the
    // run ends at --seconds instead of waiting out the frame.
    RunResult r = Lantern(Args(1) + " --realtime --dt 1000", 60);
    ASSERT_EQ(r.status, 0) << r.output;
    // The dot does not match a newline in this regular expression, so the frame count has to stand
    // on the same line as "Run finished".
    EXPECT_TRUE(std::regex_search(r.output, std::regex("Run finished: .* in [01] frames"))) << r.output;
}

TEST_F(LanternTest, ALaterTimingOptionOverridesAnEarlierOne) {
    // The command line carries --seconds 100 and then --seconds 0.5. Had the first one won, the
    // report would not say 0.50 s; with the second and a step of 0.25, 0.5 / 0.25 gives the 2
    // frames expected below.
    RunResult r = Lantern(Args(100) + " --seconds 0.5 --dt 0.25");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Run finished: 0.50 s simulated in 2 frames"), std::string::npos) << r.output;

    // `make play` names a fresh data folder; a later --data keeps the player's own.
    const fs::path kept = root / "kept";
    // The run above has already used this folder. It is removed so that a prefs.sqlite3 found
    // there at the end could only come from the run that was told to use the other folder.
    fs::remove_all(root / "data");
    RunResult data = Lantern(Args(1) + " --data " + kept.string());
    ASSERT_EQ(data.status, 0) << data.output;
    EXPECT_TRUE(fs::exists(kept / "prefs.sqlite3")) << data.output;
    EXPECT_FALSE(fs::exists(root / "data" / "prefs.sqlite3"));
}

TEST_F(LanternTest, ADataFolderThatCannotBeCreatedPlaysOnWithPreferencesInMemory) {
    // A regular file in the middle of the path stops folder creation for every user, the superuser
    // included, which taking away permissions would not do.
    std::ofstream(root / "blocker") << "a regular file where a folder is wanted";
    RunResult r = Lantern("--content " + (root / "content").string() + " --data " + (root / "blocker" / "data").string() +
                          " --seconds 3");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Warning PlayerPrefs: cannot create the data folder"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Scenes loaded: UI"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("player: Player_"), std::string::npos) << r.output;
}

// Whatever happens to the data folder, the game plays on: a services database
// that cannot be opened or made ready is left as it is, the run's records are
// kept in memory, and one warning names the file.
TEST_F(LanternTest, AServicesDatabaseThatCannotBeOpenedLeavesTheGameOnlineInMemory) {
    const fs::path data = root / "data";
    const fs::path db = data / "services.sqlite3";
    const fs::path unmade = root / "blocker" / "data";  // under a regular file
    // The cases name their fields and leave out those whose default fits. Designated initializers
    // must follow the order of declaration, so a new field has to be placed where the existing
    // cases can still list theirs in order.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string expect;          // the warning, from the file's name on
        fs::path dataFolder = {};    // none: `data`
        std::string shellSetup = {};
        bool untouched = false;      // the file's bytes are left as they are
        bool blockedOnlyForUsers = false;  // a permission the superuser passes by
    };
    const std::vector<Case> cases = {
        {.what = "not a database",
         .prepare = [&] { std::ofstream(db) << "kept as it is"; },
         .expect = "\"" + db.string() + "\" (file is not a database)",
         .untouched = true},
        // It opens, but the seed cannot be written into another program's table.
        {.what = "another program's database",
         .prepare =
             [&] {
                 sqlite3* other = nullptr;
                 // The file is a valid database holding a table of the name the services use but
                 // with other columns, so opening it succeeds and the trouble shows only when a
                 // row is written.
                 sqlite3_open(db.c_str(), &other);
                 sqlite3_exec(other, "CREATE TABLE settings (name TEXT)", nullptr, nullptr, nullptr);
                 // Closed before the program starts, so no connection or lock held by the test
                 // itself can be the cause of the warning.
                 sqlite3_close(other);
             },
         .expect = "\"" + db.string() + "\" (table settings has no column named key)"},
        {.what = "a folder in its place",
         .prepare = [&] { fs::create_directories(db); },
         .expect = "\"" + db.string() + "\" (unable to open database file)"},
        {.what = "a data folder that cannot be made",
         .prepare = [&] { std::ofstream(root / "blocker") << "a file"; },
         .expect = "\"" + (unmade / "services.sqlite3").string() + "\" (cannot create its folder",
         .dataFolder = unmade},
        // Every write to a file fails, as on a full disk (the signal a file-size
        // limit raises is ignored, so the write itself reports it).
        {.what = "a full disk",
         .prepare = [] {},
         .expect = "\"" + db.string() + "\" (disk I/O error)",
         .shellSetup = "trap '' XFSZ; ulimit -f 0"},
        {.what = "a read-only data folder",
         .prepare = [&] { fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec); },
         .expect = "\"" + db.string() + "\" (unable to open database file)",
         .blockedOnlyForUsers = true},
        {.what = "a read-only database file",
         .prepare =
             [&] {
                 sqlite3* made = nullptr;
                 sqlite3_open(db.c_str(), &made);
                 // SQLite creates the file's content on the first write, so opening alone would
                 // not leave a real database. Setting a value in its header is the smallest write
                 // that does, and it adds no table.
                 sqlite3_exec(made, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
                 sqlite3_close(made);
                 // Set last, since the database has to be written before it can be made read-only.
                 fs::permissions(db, fs::perms::owner_read);
             },
         .expect = "\"" + db.string() + "\" (the file is read-only)",
         .untouched = true,
         .blockedOnlyForUsers = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The read-only folder case takes away the right to delete what is inside the folder, so
        // the permission comes back before the removal. The folder is there in each round, by
        // SetUp at first and by the creation below afterwards, which this call needs because it
        // throws on a path that does not exist.
        fs::permissions(data, fs::perms::owner_all);
        fs::remove_all(data);
        fs::remove_all(root / "blocker");
        fs::create_directories(data);
        c.prepare();
        // Tries the permission instead of asking who the user is. If the database file exists it
        // is opened, otherwise a probe file is created in the folder; append mode leaves existing
        // bytes alone. When the open succeeds the permission does not bind this user, the
        // superuser for example, and the case would prove nothing.
        if (c.blockedOnlyForUsers && std::ofstream(fs::is_regular_file(db) ? db : data / "probe", std::ios::app)) {
            // Does nothing when it was the database file that was opened: removing a file that is
            // not there is no error.
            fs::remove(data / "probe");
            std::printf("skipped \"%s\": this user writes there anyway\n", c.what);
            continue;
        }
        // Reads the bytes as they are on each call, so the same lambda gives the state before the
        // run and after it.
        auto text = [&] {
            std::ifstream in(db, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        const std::string before = c.untouched ? text() : "";
        // An empty path stands for the usual data folder; only the case whose folder cannot be
        // made names another.
        const fs::path folder = c.dataFolder.empty() ? data : c.dataFolder;
        RunResult r = Lantern("--content " + (root / "content").string() + " --data " + folder.string() + " --seconds 2",
                              60, c.shellSetup);
        EXPECT_EQ(r.status, 0) << r.output;
        const std::string warning = "Warning Game services: cannot open the database " + c.expect;
        const auto at = r.output.find(warning);
        EXPECT_NE(at, std::string::npos) << r.output;
        // Searches on from the end of the first warning for the shorter common beginning, so a
        // second warning is caught even if it names another file or reason.
        EXPECT_EQ(r.output.find("Game services: cannot open", at + warning.size()), std::string::npos)
            << "one warning\n" << r.output;
        EXPECT_NE(r.output.find("signed in as "), std::string::npos) << "the in-memory services answer\n" << r.output;
        EXPECT_NE(r.output.find("Run finished"), std::string::npos) << r.output;
        if (c.untouched) {
            EXPECT_EQ(text(), before) << "the file is left as it was";
        }
    }
    // TearDown can delete the folder's contents only if the owner may write to it. Restoring that
    // here makes it hold whichever case comes last.
    fs::permissions(data, fs::perms::owner_all);
}

TEST_F(LanternTest, ABadVersionSettingStopsWithTheFile) {
    // A number, a text below the minimum length of 1, and a list: the value has to be of the right
    // type as well as the right length.
    const char* configs[] = {
        R"({"version": 3})",
        R"({"version": ""})",
        R"({"version": ["1", "0"]})",
    };
    for (const char* config : configs) {
        Write("config.json", config);
        RunResult r = Lantern(Args(1));
        EXPECT_NE(r.status, 0) << config;
        EXPECT_NE(r.output.find("config.json: version must be a text of 1 to 64 characters"), std::string::npos)
            << config << "\n" << r.output;
    }
}

// A number no double can hold, in any file the program reads, stops it with
// the file named (the JSON library's own exception used to abort it).
TEST_F(LanternTest, ANumberBeyondDoubleRangeStopsWithTheFileNamed) {
    struct Case {
        const char* file;
        const char* text;
    };
    // 1e999 is valid JSON but lies far beyond the largest double, about 1.8e308. Each text puts it
    // into a different file that a run reads, in some cases under a key that only pads the file,
    // so reading the number is itself what must be refused.
    const Case cases[] = {
        {"scenes/Boot.json", R"({"objects": [], "n": 1e999})"},
        {"build.json", R"({"scenes": ["Boot", "UI"], "n": 1e999})"},
        {"config.json", R"({"connectivityProbe": {"url": "http://127.0.0.1:9/", "timeoutSeconds": 1e999}})"},
        {"assets/audio.json", R"({"clips": {"Beep": {"length": -1e999}}})"},
        {"input/HeaderTaps.json", R"({"steps": [{"at": 1e999, "focus": true}]})"},
    };
    for (const Case& c : cases) {
        // Unlike the tests that rewrite one file, each case here breaks a different one. A fresh
        // copy makes sure that the file named in the message is this case's and not one broken
        // earlier.
        fs::remove_all(root / "content");
        fs::copy(LANTERN_CONTENT_DIR, root / "content", fs::copy_options::recursive);
        Write(c.file, c.text);
        // The input script is passed in every case, since the last one can only be noticed if the
        // program reads that file.
        RunResult r = Lantern(Args(1) + " --input " + (root / "content" / "input/HeaderTaps.json").string());
        // Exactly 1 rather than just non-zero, to tell a reported refusal from an abort.
        EXPECT_EQ(r.status, 1) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find("bad content"), std::string::npos) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(c.file), std::string::npos) << c.file << "\n" << r.output;
    }
}

// Settings that do not fit are refused too, naming the setting.
TEST_F(LanternTest, AProbeTimeOutThatIsNoPositiveNumberIsRefused) {
    // The boundary 0, a negative number, a number in quotes, which is a JSON text, and one too
    // large for a double. They are pasted unquoted into the setting, so the third keeps its own
    // quotes.
    for (const char* timeout : {"0", "-1", "\"5\"", "1e400"}) {
        Write("config.json", std::string(R"({"connectivityProbe": {"timeoutSeconds": )") + timeout + "}}");
        RunResult r = Lantern(Args(1));
        EXPECT_EQ(r.status, 1) << timeout << "\n" << r.output;
        EXPECT_NE(r.output.find("config.json"), std::string::npos) << timeout << "\n" << r.output;
    }
}

TEST_F(LanternTest, SignsInToTheEmbeddedServicesAsTheSamePlayerOnEveryRun) {
    // Takes the rest of the line after the 13 characters of "signed in as ". For "signed in as
    // Bo#1" with the newline at 17, 17 - 0 - 13 leaves the 4 characters of "Bo#1". Output without
    // the marker gives an empty string.
    auto signedIn = [](const std::string& out) {
        auto at = out.find("signed in as ");
        return at == std::string::npos ? std::string() : out.substr(at + 13, out.find('\n', at) - at - 13);
    };
    RunResult first = Lantern(Args(2), 60);
    ASSERT_EQ(first.status, 0) << first.output;
    std::string who = signedIn(first.output);
    ASSERT_FALSE(who.empty()) << first.output;
    EXPECT_NE(who.find('#'), std::string::npos) << "the account's name, with the services' suffix: " << who;
    EXPECT_TRUE(fs::exists(root / "data" / "services.sqlite3"));
    RunResult second = Lantern(Args(2), 60);
    ASSERT_EQ(second.status, 0) << second.output;
    // Both runs use one data folder, so the account made by the first must be found again by the
    // second instead of a new one being made.
    EXPECT_EQ(signedIn(second.output), who) << second.output;
}

TEST_F(LanternTest, OfflineByFaultScriptShowsTheToastsAndPlayGoesOn) {
    RunResult r = Lantern(Args(3) + " --services-faults " + (root / "content/services/faults/offline.json").string(), 60);
    ASSERT_EQ(r.status, 0) << r.output;
    auto login = r.output.find("Toast: No Internet: Login Failed");
    auto name = r.output.find("Toast: No Internet: Player Name will not Update");
    EXPECT_NE(login, std::string::npos) << r.output;
    EXPECT_NE(name, std::string::npos) << r.output;
    // A toast that is absent has the position npos, the largest value, so this comparison alone
    // would pass without the second toast; the two checks above rule that out.
    EXPECT_LT(login, name);
    EXPECT_NE(r.output.find("Run finished"), std::string::npos);
    EXPECT_NE(r.output.find("not signed in"), std::string::npos);
}

TEST_F(LanternTest, ServicesOffOrABadChoiceOfServices) {
    RunResult off = Lantern(Args(1) + " --services off", 60);
    ASSERT_EQ(off.status, 0) << off.output;
    EXPECT_NE(off.output.find("Game services off"), std::string::npos);
    EXPECT_NE(off.output.find("not signed in"), std::string::npos);
    // A fault script is for the embedded server only: with the services off or
    // elsewhere it is never read, and the player is told so.
    const std::string ignored = "Warning --services-faults applies to the embedded server only; ignored";
    for (const char* elsewhere : {"--services off", "--services http://127.0.0.1:9"}) {
        SCOPED_TRACE(elsewhere);
        // The fault file does not exist. Status 0 therefore shows that it was not read, because
        // the same path with the embedded server ends the run with status 1 in the cases below.
        RunResult r = Lantern(Args(1) + " " + elsewhere + " --services-faults /nonexistent/faults.json", 60);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(ignored), std::string::npos) << r.output;
    }
    struct Case {
        std::string args;
        int status;
        std::string expect;
    };
    // The status tells where the mistake lies: 2 for a value on the command line, 1 for a file
    // that the start-up fails to read.
    const Case cases[] = {
        // A value of the command line is refused before the game starts.
        {"--services http://example.com/", 2, "lantern: --services: \"http://example.com/\": "},
        {"--services ftp://127.0.0.1/", 2, "lantern: --services: \"ftp://127.0.0.1/\": "},
        // A file named there that cannot be read stops the start-up, as --input's does.
        {"--services-faults /nonexistent/faults.json", 1, "lantern: game services: /nonexistent/faults.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Lantern(Args(1) + " " + c.args, 60);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
    }
    // The same address in config.json is the content's fault, and the message says where.
    Write("config.json", R"({"services": "ftp://127.0.0.1/"})");
    // No --services option is given, so the address in the config file is the one in force.
    RunResult config = Lantern(Args(1), 60);
    EXPECT_EQ(config.status, 1) << config.output;
    EXPECT_NE(config.output.find("config.json: services: \"ftp://127.0.0.1/\": "), std::string::npos)
        << config.output;
}

// The option parser's own refusals end like the values checked after it:
// with a message and status 2, before anything starts.
TEST_F(LanternTest, EveryCommandLineMistakeExitsTwo) {
    struct Case {
        const char* args;
        const char* expect;
    };
    const Case cases[] = {
        {"--bogus", "The following argument was not expected: --bogus"},
        {"stray", "The following argument was not expected: stray"},
        {"--seconds", "--seconds: 1 required FLOAT missing"},
        {"--seconds abc", "Could not convert: --seconds = abc"},
        {"--dt 1/60", "Could not convert: --dt = 1/60"},
        {"--realtime=maybe", "Could not convert: --realtime = maybe"},
        {"--services", "--services: 1 required TEXT missing"},
        {"--services-faults", "--services-faults: 1 required TEXT missing"},
        {"--content a --content b", "--content: At Most 1 required but received 2"},
        {"edit --scene Chapter1Fence --object Fence/Wire", "--command is required"},
        {"edit --scene Chapter1Fence", "--object is required (or --bake-nav)"},
        {"edit --scene Chapter1Env --bake-nav --object Fence/Wire", "--bake-nav excludes --object"},
        {"edit --scene", "--scene: 1 required TEXT missing"},
    };
    // The case's text comes last, so an option without its value, such as a bare --seconds, finds
    // nothing after it to take as one. No --content is given beforehand, as the repeated --content
    // case expects exactly 2 to be counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Lantern("--data " + (root / "data").string() + " " + c.args, 20);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Booting"), std::string::npos) << r.output;
    }
    // Asking for help is no mistake.
    RunResult help = Lantern("--help", 20);
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("--services-faults"), std::string::npos) << help.output;
}

TEST_F(LanternTest, TheChapterWalkPrintsTheObjectivesTheHudAndTheHeroAndKeepsTheProgress) {
    const std::string walk = Args(18) + " --seed 7 --input " + (root / "content/input/Chapter1Walk.json").string();
    RunResult first = Lantern(walk, 60);
    ASSERT_EQ(first.status, 0) << first.output;
    for (const char* line :
         {"Scenes loaded: Chapter1", "Objective: Reach the Lamp", "HUD title: REACH THE LAMP",
          "HUD description: WALK NORTH TO THE OLD LAMP.", "Objective completed: Reach the Lamp",
          "Objective: Open the Gate", "HUD title: OPEN THE GATE", "Objective completed: Open the Gate"})
        EXPECT_NE(first.output.find(line), std::string::npos) << line << "\n" << first.output;
    // The loop above finds each line anywhere in the output; this adds the order: the second goal
    // is announced only after the first is completed.
    EXPECT_LT(first.output.find("Objective completed: Reach the Lamp"), first.output.find("Objective: Open the Gate"));
    // Once a second from the chapter's load (about 5 s in) to the end.
    std::regex hero(R"(Hero at \(-?\d+\.\d\d, -?\d+\.\d\d, -?\d+\.\d\d\))");
    auto positions =
        std::distance(std::sregex_iterator(first.output.begin(), first.output.end(), hero), std::sregex_iterator());
    // One position a second from about 5 s to the end at 18 s makes about 13. The bounds of 12 and
    // 15 leave room for a load that ends slightly earlier or later.
    EXPECT_GE(positions, 12) << first.output;
    EXPECT_LE(positions, 15) << first.output;
    EXPECT_EQ(first.output.find("Error"), std::string::npos) << first.output;

    // The progress is stored: played again, chapter one has nothing left to
    // complete, so it is marked done and the story moves on to chapter two.
    RunResult second = Lantern(walk, 60);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Scenes loaded: Chapter1Env, Chapter1"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Objective completed"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Objective: Reach the Lamp"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Objective: Open the Gate"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("CurrentStory Chapter1"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Scenes loaded: Chapter2Env, Chapter2"), std::string::npos) << second.output;
}

namespace {
// Returns the file's bytes unchanged, or an empty string if it cannot be opened, so a comparison
// with known text also fails when the file has gone.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// Each run loads the scene saved by the last one and appends a coil to it.
TEST_F(LanternTest, EditRunsAnAuthoringCommandAndSavesTheScene) {
    const fs::path scene = root / "content" / "scenes" / "Chapter1Fence.json";
    const std::string edit = "edit --content " + (root / "content").string() +
                             " --scene Chapter1Fence --object Fence/Wire --command \"Create Fence\"";
    std::size_t size = ReadAll(scene).size();
    for (int run = 0; run < 2; ++run) {
        RunResult r = Lantern(edit, 60);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Ran \"Create Fence\" of FenceWireLoops on \"Fence/Wire\"; saved "), std::string::npos)
            << r.output;
        const std::size_t now = ReadAll(scene).size();
        // A lower bound, not an exact size: 10000 bytes over 480 points is about 21 bytes for
        // each, so the check does not depend on how many digits the numbers are written with.
        EXPECT_GT(now, size + 10000) << "480 more points";
        // The second round has to grow from the size the first one left. Had it started again from
        // the scene as copied, the file would not get larger a second time.
        size = now;
    }
    for (const auto& e : fs::directory_iterator(scene.parent_path()))
        EXPECT_EQ(e.path().extension(), ".json") << "no temporary file left: " << e.path();
}

TEST_F(LanternTest, EditRefusesABadSceneObjectOrCommandAndLeavesTheFileAlone) {
    const fs::path scene = root / "content" / "scenes" / "Chapter1Fence.json";
    const std::string before = ReadAll(scene);
    const std::string content = "edit --content " + (root / "content").string();
    struct Case {
        const char* what;
        std::string args;
        std::string expect;
    };
    const std::vector<Case> cases = {
        {"a scene not in the build list", " --scene Nowhere --object Fence/Wire --command \"Create Fence\"",
         "bad content: Scene 'Nowhere' couldn't be loaded because it is not in the build list"},
        {"no such object", " --scene Chapter1Fence --object Fence/Gone --command \"Create Fence\"",
         "scene \"Chapter1Fence\" has no object \"Fence/Gone\""},
        {"no such command", " --scene Chapter1Fence --object Fence/Wire --command \"Create Gate\"",
         "no component of \"Fence/Wire\" offers the command \"Create Gate\"; it offers \"Create Fence\" (FenceWireLoops)"},
        {"an object without commands", " --scene Chapter1Fence --object Fence --command \"Create Fence\"",
         "it offers none"},
        {"a missing option", " --scene Chapter1Fence --object Fence/Wire", "--command is required"},
    };
    for (const Case& c : cases) {
        RunResult r = Lantern(content + c.args, 60);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << c.what << "\n" << r.output;
    }
    // A command that reports an error saves nothing either.
    std::string broken = before;
    // The 17 characters replaced are exactly "numSegments": 24 with its quotes. Only the value
    // changes, so the scene still loads and the failure comes from the command itself. Should the
    // scene's text no longer contain this, find returns npos and replace throws, which fails the
    // test.
    broken.replace(broken.find("\"numSegments\": 24"), 17, "\"numSegments\": 0");
    Write("scenes/Chapter1Fence.json", broken);
    RunResult r = Lantern(content + " --scene Chapter1Fence --object Fence/Wire --command \"Create Fence\"", 60);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("reported: FenceWireLoops: numSegments must be at least 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the scene was not saved"), std::string::npos) << r.output;
    // Compared with the altered text, since that is what the file held when the command ran.
    EXPECT_EQ(ReadAll(scene), broken);
    // And a scene that does not load is never written.
    Write("scenes/Chapter1Fence.json", "{\"objects\": [");
    r = Lantern(content + " --scene Chapter1Fence --object Fence/Wire --command \"Create Fence\"", 60);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Chapter1Fence.json: not valid JSON"), std::string::npos) << r.output;
    // The cut-off text is still there byte for byte: neither an empty scene nor a repaired one has
    // been written over it.
    EXPECT_EQ(ReadAll(scene), "{\"objects\": [");
}

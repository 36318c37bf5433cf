/*
 * Runs the debug request screen against the fixture's server and checks what becomes of each
 * reply: the bytes in data.txt, the text the screen keeps and shows, and the log lines. Each test
 * works in its own scratch folder, with the data path and request address set up first, because
 * the screen sends its first request as soon as it wakes. A test then runs frames until nothing is
 * pending and compares the file, the screen and the log. Refused, broken and unwritable replies
 * are checked the other way round: nothing already there may change.
 */
#include "OnlineFixture.h"

#include "game/online/WebRequestExample.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Reads in binary so the comparison is byte for byte. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game's own folder in a scratch place: <root>/game/data is the data
// folder, so data.txt belongs in <root>/game.
class WebRequestExampleTest : public testing_online::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The process id and the test name keep two runs, or two tests of one run, out of each
        // other's folder.
        root = fs::temp_directory_path() / ("lantern-webrequest-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run of the same name may have left; a missing folder is no error
        // here.
        fs::remove_all(root);
        fs::create_directories(root / "game" / "data");
        PrepareWorld();
    }
    void TearDown() override {
        OnlineTest::TearDown();
        fs::remove_all(root);
    }
    // Must run before MakeScreen, since the first request goes to the address found in the
    // settings at that moment.
    void PrepareWorld() {
        engine::Application::SetDataPath((root / "game" / "data").string());
        Settings().debugRequestUrl = server.Url("/landing");
    }
    // The old world is gone before the new one is built, and the log is cleared after that, so
    // nothing written while it was torn down counts for the next case. The scratch folder is kept,
    // data.txt included.
    void NewWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
        log.Clear();
        PrepareWorld();
    }
    // The screen, which sends its first request as it is created.
    WebRequestExample* MakeScreen() {
        return world->CreateGameObject("Debug Request")->AddComponent<WebRequestExample>();
    }
    // Stops after ten frames even if a request is still pending, so a stuck request fails the
    // caller's checks instead of hanging the test.
    void UntilAnswered() {
        for (int i = 0; i < 10 && Pending() > 0; ++i) Frames(1);
    }
    // Files beside data.txt other than the data folder: temporary files left over.
    int Leftovers() const {
        // Looks only at the top level of the folder; what lies inside data is not counted.
        int n = 0;
        for (const auto& e : fs::directory_iterator(root / "game"))
            if (e.path().filename() != "data" && e.path().filename() != "data.txt") ++n;
        return n;
    }
    fs::path DataFile() const { return root / "game" / "data.txt"; }
    int Pauses() const { return log.Count(LogLevel::Debug, "Debug pause requested"); }

    fs::path root;
};

TEST_F(WebRequestExampleTest, RepliesReachTheFileOnlyWhenAnAnswerArrived) {
    testing_online::DroppingServer dropper;
    struct Case {
        const char* name;
        std::function<std::string()> url;
        bool saved;
        const char* body;     // what the file and the screen hold when saved
        const char* warning;  // the line the request writes, if any
    };
    // An HTTP error still counts as an answer: the 404 and 500 bodies are saved, with a warning.
    // The size limit is inclusive: 1048576 bytes are saved, one byte more is dropped whole.
    const Case cases[] = {
        {"online", [&] { return server.Url("/landing"); }, true, "landed", nullptr},
        {"not found", [&] { return server.Url("/status/404"); }, true, "status 404", "HTTP status 404"},
        {"server error", [&] { return server.Url("/status/500"); }, true, "status 500", "HTTP status 500"},
        {"exactly 1 MiB", [&] { return server.Url("/bytes/1048576"); }, true, nullptr, nullptr},
        {"over 1 MiB", [&] { return server.Url("/bytes/1048577"); }, false, nullptr, "DataProcessingError"},
        {"dropped connection", [&] { return dropper.Url("/"); }, false, nullptr, "ConnectionError"},
        {"not http", [&] { return std::string("ftp://127.0.0.1/data"); }, false, nullptr, "Refused"},
        {"plain http elsewhere", [&] { return std::string("http://example.com/"); }, false, nullptr, "Refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        // Gives the failing cases something to lose. The temporary stream closes at the end of
        // this statement, so the text is on disk before the screen exists.
        std::ofstream(DataFile()) << "earlier reply";
        Settings().debugRequestUrl = c.url();
        WebRequestExample* screen = MakeScreen();
        EXPECT_EQ(screen->targetUrl, c.url());
        UntilAnswered();
        Frames(1);
        const std::string file = ReadFile(DataFile());
        if (c.saved) {
            // A saved case without a body is the 1 MiB one, whose reply is 1 << 20 = 1048576 times
            // 'x'.
            const std::string expected = c.body ? c.body : std::string(1 << 20, 'x');
            EXPECT_EQ(file, expected);
            EXPECT_EQ(screen->recentData, expected);
            EXPECT_EQ(Pauses(), 1);
            EXPECT_TRUE(log.Contains(LogLevel::Debug, DataFile().string()));
        } else {
            EXPECT_EQ(file, "earlier reply");
            EXPECT_EQ(screen->recentData, "");
            EXPECT_EQ(Pauses(), 0);
        }
        // The total and the matching count together prove that the expected warning is the only
        // one.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
        }
        EXPECT_EQ(Leftovers(), 0);
    }
}

TEST_F(WebRequestExampleTest, ResendUsesTheAddressAsEditedAndTheLastReplyWins) {
    std::ofstream(DataFile()) << std::string(5000, 'o');  // longer than any reply: a replaced file is whole
    WebRequestExample* screen = MakeScreen();             // asks for /landing
    screen->targetUrl = server.Url("/status/200");
    UntilAnswered();
    EXPECT_EQ(screen->recentData, "landed") << "an edit does not change a request under way";
    EXPECT_EQ(ReadFile(DataFile()), "landed");

    // Asks for /status/200, the address edited above; the second request goes out before any frame
    // has run for this one.
    screen->ResendRequest();
    screen->targetUrl = server.Url("/mark/second");
    screen->ResendRequest();
    UntilAnswered();
    EXPECT_EQ(screen->recentData, "marked second");
    EXPECT_EQ(ReadFile(DataFile()), "marked second");
    // One for /landing and one for each resend: the earlier resend is saved too, then overwritten
    // by the later one.
    EXPECT_EQ(Pauses(), 3);
    EXPECT_EQ(Leftovers(), 0);
}

TEST_F(WebRequestExampleTest, TheWidgetsShowTheAddressAndTheReplyAndAnEditIsWhatResendAsksFor) {
    // The screen as the scene holds it: its widgets set before it wakes.
    engine::GameObject* object = world->CreateGameObject("Debug Request");
    // While the object is inactive the added component does not wake, which leaves time to set its
    // widgets before the first request.
    object->SetActive(false);
    auto* screen = object->AddComponent<WebRequestExample>();
    auto* field = world->CreateGameObject("Address")->AddComponent<engine::InputField>();
    auto* data = world->CreateGameObject("Data")->AddComponent<engine::Text>();
    screen->urlField = field;
    screen->dataText = data;
    object->SetActive(true);
    EXPECT_EQ(field->GetText(), server.Url("/landing"));
    UntilAnswered();
    EXPECT_EQ(data->GetText(), "landed");

    field->SetText(server.Url("/mark/edited"));
    EXPECT_EQ(screen->targetUrl, server.Url("/mark/edited"));
    screen->ResendRequest();
    UntilAnswered();
    EXPECT_EQ(data->GetText(), "marked edited");

    // A long reply shows its start, never half a character.
    struct Case {
        const char* name;
        std::string body;
        std::size_t shown;
    };
    // Dividing by 3 and multiplying back rounds down to whole characters: a limit of 1000 bytes
    // would show 333 of them, 999 bytes.
    const Case cases[] = {
        {"ascii", std::string(3000, 'x'), WebRequestExample::kShownBytes},
        {"three-byte characters", [] {
             std::string s;
             for (int i = 0; i < 1000; ++i) s += "\xE2\x82\xAC";
             return s;
         }(), WebRequestExample::kShownBytes / 3 * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called directly, without a request. The full text is kept in recentData; only the
        // widget's copy is cut.
        screen->ResponseCallback(c.body);
        EXPECT_EQ(screen->recentData, c.body);
        EXPECT_EQ(data->GetText(), c.body.substr(0, c.shown));
    }
}

TEST_F(WebRequestExampleTest, RefusesADataFolderWithoutAParentOfItsOwn) {
    // A plain file, used below as the parent of a data path.
    std::ofstream(root / "game" / "file") << "a file, not a folder";
    struct Case {
        const char* name;
        std::string dataPath;
    };
    const Case cases[] = {
        {"no data folder", ""},
        {"the filesystem root", "/"},
        {"a folder right under the root", "/lantern-data-folder"},
        {"a parent that is not a folder", (root / "game" / "file" / "data").string()},
        {"a parent that does not exist", (root / "missing" / "data").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        // Replaces the usable path that NewWorld has just set, before the screen is made.
        engine::Application::SetDataPath(c.dataPath);
        WebRequestExample* screen = MakeScreen();
        UntilAnswered();
        EXPECT_EQ(log.Count(LogLevel::Error, "not writing data.txt"), 1);
        EXPECT_EQ(screen->recentData, "");
        EXPECT_EQ(Pauses(), 0);
    }
    // Where the reply would land if the folder right under the root were accepted.
    EXPECT_FALSE(fs::exists("/data.txt"));
    EXPECT_FALSE(fs::exists(root / "data.txt"));
}

TEST_F(WebRequestExampleTest, AFailedWriteKeepsTheScreenAsItWas) {
    // A folder of that name makes the final replacement fail after the reply has arrived, so the
    // temporary file has to be cleared away as well.
    fs::create_directories(DataFile());  // a folder where the file should go
    WebRequestExample* screen = MakeScreen();
    UntilAnswered();
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot replace"), 1);
    EXPECT_EQ(screen->recentData, "");
    EXPECT_EQ(Pauses(), 0);
    EXPECT_TRUE(fs::is_directory(DataFile()));
    EXPECT_EQ(Leftovers(), 0);
}

TEST_F(WebRequestExampleTest, DestroyingTheScreenCancelsItsRequest) {
    // This address keeps the request pending, so the screen can be destroyed while it waits.
    Settings().debugRequestUrl = server.Url("/hold");
    WebRequestExample* screen = MakeScreen();
    ASSERT_EQ(Pending(), 1u);
    engine::Object::Destroy(screen->gameObject());
    Frames(1);
    EXPECT_EQ(Pending(), 0u);
    EXPECT_FALSE(fs::exists(DataFile()));
}

}  // namespace

// lantern --window on a real X11 display: an Xvfb server the suite starts
// itself on a display number the server picks, and stops at the end. The
// game's progress in these runs is stepped by --dt, so what it logs does not
// hang on the machine's speed; only the wall-clock pacing does.

#include <gtest/gtest.h>

#include "app/RunLantern.h"
#include "engine/prefs/PlayerPrefs.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stb_image.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An Xvfb server of its own; `display` is empty when it could not start.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // -displayfd: the server takes the first free display number and writes it to us.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        FILE* in = fdopen(fds[0], "r");
        char line[32] = {};
        if (in && fgets(line, sizeof line, in)) {
            display = std::string(":") + std::to_string(std::atoi(line));
        }
        if (in) fclose(in);
    }
    ~Xvfb() { Stop(SIGTERM); }
    void Stop(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string display;

private:
    pid_t pid_ = -1;
};

// Asks the window titled "Lantern" on `display` to close, as a window
// manager's close button does.
bool CloseWindow(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    bool sent = false;
    if (XQueryTree(d, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !sent; ++i) {
            char* name = nullptr;
            if (!XFetchName(d, children[i], &name) || !name) continue;
            if (std::string(name) == "Lantern") {
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.window = children[i];
                e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
                e.xclient.format = 32;
                e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
                e.xclient.data.l[1] = CurrentTime;
                sent = XSendEvent(d, children[i], False, NoEventMask, &e) != 0;
            }
            XFree(name);
        }
        if (children) XFree(children);
    }
    XSync(d, False);
    XCloseDisplay(d);
    return sent;
}

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("lantern-window-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // CI installs Xvfb (scripts/bootstrap): its absence is a failure, not a skip.
        ASSERT_FALSE(x.display.empty()) << "Xvfb did not start (scripts/bootstrap installs it)";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path Script(const std::string& json) {
        const fs::path path = root / "script.json";
        std::ofstream(path) << json;
        return path;
    }
    // The program's options in the window, with no speakers and no services.
    std::string Args(const std::string& args) {
        return "--window --mute --services off --seed 5 --content " + content + " --data " + (root / "data").string() +
               " " + args;
    }
    std::string Display() { return "export DISPLAY=" + x.display + " SDL_AUDIODRIVER=dummy"; }
    testing_app::RunResult Run(const std::string& args) { return testing_app::Lantern(Args(args), 60, Display()); }

    const std::string content = LANTERN_CONTENT_DIR;
    Xvfb x;
    fs::path root;
};

TEST_F(WindowRunTest, PlaysAScriptInTheWindowAndTheFrameReadBackFromItIsNotBlank) {
    const fs::path frame = root / "last.png";
    const auto script = Script(R"({"steps": [{"at": 0.5, "hold": "Vertical", "value": 1, "for": 1.0}]})");
    const auto run = Run(("--scene Chapter1 --dt 0.0333333 --seconds 3 --size 270x480 --input " +
                                                  script.string() + " --save-frame " + frame.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Window: 270x480 on x11, OpenGL ES 3"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Input: hold Vertical"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" frames in "), std::string::npos) << run.output;

    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(frame.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << "no frame at " << frame;
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    // Sky, ground and the hero: many colours, and no one of them fills the frame.
    std::set<std::uint32_t> colours;
    std::size_t black = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + 4 * i;
        colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
        if (p[0] < 8 && p[1] < 8 && p[2] < 8) ++black;
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 16u);
    EXPECT_LT(black, std::size_t(w * h) / 2);
}

TEST_F(WindowRunTest, AWindowWiderThanThePortraitScreenIsLetterboxedWithBlackBars) {
    const fs::path frame = root / "wide.png";
    const auto run = Run(
        ("--scene Chapter1 --dt 0.0333333 --seconds 3 --size 480x270 --save-frame " + frame.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(frame.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, 480);
    // The 9:16 frame is 151 pixels wide in the middle: black at the sides, the world in it.
    auto at = [&](int px, int py) { return pixels + 4 * (py * w + px); };
    for (int py : {10, 135, 260}) {
        EXPECT_LT(at(20, py)[0] + at(20, py)[1] + at(20, py)[2], 8) << py;
        EXPECT_LT(at(460, py)[0] + at(460, py)[1] + at(460, py)[2], 8) << py;
        EXPECT_GT(at(240, py)[0] + at(240, py)[1] + at(240, py)[2], 40) << py;
    }
    stbi_image_free(pixels);
}

// Ends a run by closing its window or by taking its display away, once the
// name typed into the home screen is in; either way the name is stored.
TEST_F(WindowRunTest, ClosingTheWindowOrLosingTheDisplayQuitsWithThePreferencesStored) {
    struct Case {
        const char* how;
        std::function<void(Xvfb&)> end;
        const char* says;
    };
    const Case cases[] = {
        {"the window is closed", [](Xvfb& server) { ASSERT_TRUE(CloseWindow(server.display)); }, "Input: quit"},
        {"the display goes away", [](Xvfb& server) { server.Stop(SIGKILL); }, "the display went away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (x.display.empty()) break;
        fs::remove_all(root / "data");
        const auto script =
            Script(R"({"steps": [{"at": 4.0, "type": "Canvas/HomeMenu(Clone)/NameField", "text": "Ann", "clear": true}]})");
        const std::string command = "{ " + Display() + "; timeout 60 " + LANTERN_BINARY + " " +
                                    Args("--dt 0.0333333 --seconds 40 --input " + script.string()) + "; } 2>&1";
        FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string output;
        char line[4096];
        bool ended = false;
        while (fgets(line, sizeof line, p)) {
            output += line;
            if (!ended && output.find("Input: type \"Ann\"") != std::string::npos) {
                c.end(x);
                ended = true;
            }
        }
        const int raw = pclose(p);
        ASSERT_TRUE(ended) << output;
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        // Well before --seconds ran out.
        EXPECT_EQ(output.find("[   40."), std::string::npos) << output;
        ASSERT_TRUE(engine::PlayerPrefs::Open(root / "data"));
        EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerName"), "Ann");
        engine::PlayerPrefs::Close();
    }
}

// The measured frame times of a live run are recorded, so it replays headless to the same log.
TEST_F(WindowRunTest, ARunRecordedInTheWindowReplaysHeadlessToTheSameLog) {
    const fs::path recording = root / "run.json";
    const auto script = Script(R"({"steps": [{"at": 0.5, "hold": "Horizontal", "value": 1, "for": 0.7},
                                             {"at": 1.5, "press": [540, 300]}, {"at": 1.6, "release": [540, 300]}]})");
    const auto live = Run(
        ("--scene Chapter1 --seconds 2.5 --input " + script.string() + " --record " + recording.string()));
    ASSERT_EQ(live.status, 0) << live.output;
    fs::remove_all(root / "data");
    const auto replay = testing_app::Lantern("--services off --seed 5 --content " + content + " --data " +
                                                 (root / "data").string() + " --scene Chapter1 --input " +
                                                 recording.string(),
                                             60);
    ASSERT_EQ(replay.status, 0) << replay.output;
    // The window's own lines (its size, the frame rate) are all that differ.
    auto game = [](const std::string& log) {
        std::string out, line;
        for (std::size_t at = 0; at < log.size();) {
            const auto end = log.find('\n', at);
            line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? log.size() : end + 1;
            if (line.find("Window: ") == std::string::npos) out += line + "\n";
        }
        return testing_app::WithoutWallClock(out);
    };
    EXPECT_EQ(game(replay.output), game(live.output));
    EXPECT_NE(live.output.find("Input: hold Horizontal"), std::string::npos) << live.output;
    EXPECT_NE(live.output.find("Input: press at"), std::string::npos) << live.output;
}

TEST(WindowRunNoDisplayTest, WithNoDisplayTheWindowExitsTwoSayingWhy) {
    const auto run = testing_app::Lantern("--window --services off", 30,
                                          "unset DISPLAY WAYLAND_DISPLAY; export SDL_VIDEODRIVER=x11");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("lantern: --window: no display to open a window on"), std::string::npos) << run.output;
}

}  // namespace

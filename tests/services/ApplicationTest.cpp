/*
 * Checks which addresses OpenURL accepts, how long the application's state lasts, and that a debug
 * pause does no more than log. The fixture gives each test a World, and the static Application
 * calls work on state that goes when that world goes. Results are read back through the
 * Application getters and the captured log.
 */
#include "engine/services/Application.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<World>(); }
    void TearDown() override { world.reset(); }

    LogCapture log;
    std::unique_ptr<World> world;
};

TEST_F(ApplicationTest, OpenURLFollowsTheUrlPolicyAndLaunchesNothing) {
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://store.example.com/lantern", true},
        {"http://127.0.0.1:8080/page", true},
        {"http://store.example.com/lantern", false},
        {"market://details?id=lantern", false},
        {"file:///etc/passwd", false},
        {"https://user:pw@store.example.com/", false},
        {"https://store.example.com/" + std::string(3000, 'x'), false},
    };
    // Gathers the accepted addresses in order. The comparison after the loop also shows that no
    // refused address was recorded.
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        if (c.opened) {
            expected.push_back(c.url);
            EXPECT_TRUE(log.Contains(LogLevel::Debug, "Open URL " + c.url)) << c.url;
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning, "Refused to open URL"), 1) << c.url;
            // A long address is cut in the log line.
            EXPECT_LT(log.Entries().back().message.size(), 300u);
        }
    }
    EXPECT_EQ(Application::OpenedURLs(), expected);
}

TEST_F(ApplicationTest, StateBelongsToTheWorld) {
    EXPECT_EQ(Application::Version(), "0.0.0");
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::SetVersion("1.2.3");
    Application::SetDataPath("/tmp/lantern-data");
    Application::OpenURL("https://example.com/");
    Application::Quit();
    EXPECT_EQ(Application::Version(), "1.2.3");
    EXPECT_EQ(Application::DataPath(), "/tmp/lantern-data");
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Quit requested"));

    // A fresh world starts afresh.
    world.reset();
    // With no world at all the question is still answered, and the answer is no.
    EXPECT_FALSE(Application::IsQuitRequested());
    // The old world is reset first, because assigning a new one directly would build it while the
    // old one still existed.
    world = std::make_unique<World>();
    EXPECT_EQ(Application::Version(), "0.0.0");
    EXPECT_TRUE(Application::DataPath().empty());
    EXPECT_TRUE(Application::OpenedURLs().empty());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, DebugPauseIsALogLine) {
    Application::DebugPause();
    EXPECT_EQ(log.Count(LogLevel::Debug, "Debug pause requested"), 1);
    world->Step(1.0 / 60.0);  // and play goes on
}

}  // namespace
}  // namespace engine

#include "OnlineFixture.h"

#include "engine/core/Time.h"
#include "game/online/internet_Check.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

class InternetCheckTest : public testing_online::OnlineTest {
protected:
    // The watcher with its panel and Retry button; Start runs in the first frame.
    void MakeWatcher() {
        menu = world->CreateGameObject("Offline Menu");
        retry = world->CreateGameObject("Retry");
        watcher = world->CreateGameObject("Watcher")->AddComponent<internet_Check>();
        watcher->menu = menu;
        watcher->retryBtn = retry;
        menu->SetActive(false);
    }
    // Steps frames until the probe now running has its answer.
    void UntilAnswered() {
        for (int i = 0; i < 10 && Pending() > 0; ++i) Frames(1);
        Frames(1);
    }

    // The real time of each frame that sent a probe (one at a time is in flight).
    std::vector<float> SendTimes(int frames) {
        std::vector<float> times;
        bool inFlight = Pending() > 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (Pending() > 0 && !inFlight) times.push_back(engine::Time::UnscaledTime());
            inFlight = Pending() > 0;
        }
        return times;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    engine::GameObject* menu = nullptr;
    engine::GameObject* retry = nullptr;
    internet_Check* watcher = nullptr;
};

TEST_F(InternetCheckTest, EachOutcomeShowsThePanelOrHidesIt) {
    testing_online::DroppingServer dropper;
    struct Case {
        const char* name;
        std::function<void(OnlineSettings&)> setUp;
        const char* outcome;
        bool offline;
    };
    const Case cases[] = {
        {"online", [&](OnlineSettings& s) { s.watcherUrl = server.Url("/status/200"); }, "Success", false},
        {"not found", [&](OnlineSettings& s) { s.watcherUrl = server.Url("/status/404"); }, "ProtocolError", true},
        {"server error", [&](OnlineSettings& s) { s.watcherUrl = server.Url("/status/500"); }, "ProtocolError", true},
        // The page is thrown away as it arrives, so its size is no reason to read offline.
        {"a page larger than the default body cap",
         [&](OnlineSettings& s) { s.watcherUrl = server.Url("/bytes/" + std::to_string(2 << 20)); }, "Success", false},
        {"a large page with no length announced",
         [&](OnlineSettings& s) { s.watcherUrl = server.Url("/chunked/" + std::to_string(2 << 20)); }, "Success",
         false},
        {"dropped connection", [&](OnlineSettings& s) { s.watcherUrl = dropper.Url("/"); }, "ConnectionError", true},
        {"hang past the time-out",
         [&](OnlineSettings& s) {
             s.watcherUrl = server.Url("/hold");
             s.watcherTimeoutSeconds = 0.2;
         },
         "ConnectionError", true},
        // Plain http goes only to this machine; anywhere else is refused unsent.
        {"plain http to another host", [&](OnlineSettings& s) { s.watcherUrl = "http://example.com/"; },
         "ConnectionError", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<engine::World>();
        log.Clear();
        c.setUp(Settings());
        MakeWatcher();
        Frames(1);
        EXPECT_FALSE(retry->ActiveSelf()) << "the Retry button hides while the probe runs";
        UntilAnswered();
        EXPECT_EQ(menu->ActiveSelf(), c.offline);
        EXPECT_TRUE(retry->ActiveSelf());
        EXPECT_EQ(log.Count(LogLevel::Debug, c.outcome), 1);
    }
}

TEST_F(InternetCheckTest, WhileOnlineProbesEveryWaitOfRealTimeEvenWhenPaused) {
    Settings().watcherUrl = server.Url("/status/200");
    engine::Time::SetTimeScale(0);
    MakeWatcher();
    const std::vector<float> sent = SendTimes(60 * 31);
    ASSERT_EQ(sent.size(), 3u);
    // Each cycle: the answer (three frames of latency), then 15 s of real time.
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_NEAR(sent[i] - sent[i - 1], 15.05, kFrame * 3);
    EXPECT_EQ(engine::Time::GetTime(), 0.0f) << "game time stood still throughout";
}

TEST_F(InternetCheckTest, OfflineSendsNothingUntilRetryOrRegainedFocus) {
    Settings().watcherUrl = server.Url("/status/500");
    MakeWatcher();
    Frames(1);
    UntilAnswered();
    ASSERT_TRUE(menu->ActiveSelf());
    Frames(60 * 40);
    EXPECT_EQ(Sent(), 1u);
    world->SetApplicationFocus(false);
    Frames(5);
    EXPECT_EQ(Sent(), 1u) << "losing focus does nothing";

    Settings().watcherUrl = server.Url("/status/200");
    watcher->OnRetryBtn();
    EXPECT_EQ(Pending(), 1u) << "the probe's first step sends at once";
    EXPECT_FALSE(retry->ActiveSelf());
    EXPECT_TRUE(menu->ActiveSelf()) << "the panel stays until the answer";
    UntilAnswered();
    EXPECT_FALSE(menu->ActiveSelf());

    Settings().watcherUrl = server.Url("/status/404");
    Frames(60 * 16);
    ASSERT_TRUE(menu->ActiveSelf());
    ASSERT_EQ(Pending(), 0u);
    world->SetApplicationFocus(true);
    EXPECT_EQ(Pending(), 1u);
}

TEST_F(InternetCheckTest, RegainedFocusDuringTheOnlineWaitProbesAtOnceAndRestartsTheCycle) {
    Settings().watcherUrl = server.Url("/status/200");
    MakeWatcher();
    Frames(1);
    UntilAnswered();
    Frames(600);  // 10 s into the 15 s wait
    ASSERT_EQ(Sent(), 1u);
    const float focusAt = engine::Time::UnscaledTime();
    world->SetApplicationFocus(true);
    EXPECT_EQ(Pending(), 1u) << "the new probe sends at once";
    EXPECT_EQ(world->RunningRoutineCount(), 1u) << "the waiting routine was stopped";
    // The old cycle would have probed 5 s from now; the fresh one waits its 15 s.
    const std::vector<float> sent = SendTimes(60 * 20);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0] - focusAt, 15.05, kFrame * 3);
}

TEST_F(InternetCheckTest, EndingTheProbeCancelsItsRequest) {
    struct Case {
        const char* name;
        std::function<void(internet_Check&)> end;
    };
    const Case cases[] = {
        {"routine stopped", [](internet_Check& w) { w.StopCoroutine(w.crrCoroutine); }},
        {"object deactivated", [](internet_Check& w) { w.gameObject()->SetActive(false); }},
        {"object destroyed", [](internet_Check& w) { engine::Object::Destroy(w.gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<engine::World>();
        Settings().watcherUrl = server.Url("/hold");
        MakeWatcher();
        Frames(1);
        ASSERT_EQ(Pending(), 1u);
        c.end(*watcher);
        Frames(1);
        EXPECT_EQ(Pending(), 0u);
        EXPECT_EQ(world->RunningRoutineCount(), 0u);
        Frames(10);
        EXPECT_FALSE(menu->ActiveSelf()) << "a cancelled probe shows nothing";
    }
}

}  // namespace

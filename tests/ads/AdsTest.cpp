/*
 * Drives the game's ad components through the real client and over loopback HTTP to an in-process
 * services server. A test scripts the server's answers, moves a fake clock frame by frame, and
 * then reads three things: the server's journal for requests sent, the log for messages, and the
 * components' own fields. Waiting is counted in frames, so delays and show lengths are checked
 * without real time passing. The server keeps its journal and loaded ads between the cases of one
 * test, which is why many cases take a count beforehand or clear the log.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkSystem.h"
#include "engine/services/AdsClient.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/BannerAd.h"
#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedAd.h"
#include "game/flow/ToastsManager.h"
#include "server/ServicesServer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AdsClient;
using engine::AdsShowCompletionState;

// The game's ad units against the services server's ad network, in-process
// on loopback. Frames are 1/20 s of the fake clock, so a request completes
// in the frame after it was sent.
class AdsTest : public testing_support::GameTest {
protected:
    static constexpr double kFrame = 0.05;

    void SetUp() override {
        GameTest::SetUp();
        // The seed knows one game and four units. A show lasts as long as its durationMs, 3 s or
        // 15 s, and Banner_Empty never has an ad to give unless a test changes that.
        options.seed = nlohmann::json::parse(R"({"ads": {
          "games": ["test-game"],
          "units": {
            "Interstitial_Test": {"type": "interstitial", "durationMs": 3000},
            "Rewarded_Test": {"type": "rewarded", "durationMs": 15000},
            "Banner_Test": {"type": "banner"},
            "Banner_Empty": {"type": "banner", "fill": false}}}})");
        services = std::make_unique<server::ServicesServer>(options);
        AdsClient::SetBaseUrl(services->Start());
        // A toast pool without toasts: each toast asked for leaves its text in an error line.
        world->CreateGameObject("Toasts")->AddComponent<ToastsManager>();
    }
    void TearDown() override {
        GameTest::TearDown();
        services->Stop();
    }

    // The server stops and a new one starts at the same address: what it
    // knew (the games initialised, the ads loaded) is gone.
    void RestartServices() {
        // The port is read before the stop and asked for again, since the client keeps the old
        // address. The new server starts from the seed, without the faults scripted on the old
        // one.
        int port = services->Port();
        services->Stop();
        server::ServicesOptions again = options;
        again.port = port;
        services = std::make_unique<server::ServicesServer>(again);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(services->Start(), AdsClient::BaseUrl());
    }

    void Step(int frames = 1) { Frames(frames, kFrame); }
    // Rounds to whole frames: 3.2 s is 64 frames and 15.2 s is 304. Adding 0.5 keeps a quotient
    // that lands just below a whole number from losing a frame.
    void Seconds(double s) { Step(static_cast<int>(s / kFrame + 0.5)); }

    void Script(const std::string& json) { services->SetFaults(server::FaultScript::FromJson(nlohmann::json::parse(json))); }

    // Counts journal entries with exactly this path since the journal was last cleared, whether or
    // not the request succeeded.
    std::size_t Requests(const std::string& path) {
        std::size_t n = 0;
        for (const auto& e : services->Journal())
            if (e.path == path) ++n;
        return n;
    }
    // Counts entries that contain the text since the log was last cleared, so a test expecting
    // exactly one must clear the log between cases.
    int LogCount(const std::string& part) {
        int n = 0;
        for (const auto& e : log.Entries())
            if (e.message.find(part) != std::string::npos) ++n;
        return n;
    }

    engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
        auto* o = world->CreateGameObject(name);
        o->transform()->SetParent(root->transform());
        return o;
    }
    // The controller and its three units, as the bundled content has them; all
    // wake together once the fields are set.
    AdsInitializer* MakeAds(const std::string& gameId = "test-game") {
        auto* root = world->CreateGameObject("Ads");
        // Inactive while it is built, so that no component wakes with an empty id or a missing
        // reference.
        root->SetActive(false);
        controller = root->AddComponent<AdsInitializer>();
        controller->_androidGameId = gameId;
        controller->debug = true;
        interstitial = Child(root, "Interstitial")->AddComponent<InterstitialAd>();
        interstitial->_androidAdUnitId = "Interstitial_Test";
        interstitial->debug = true;
        rewarded = Child(root, "Rewarded")->AddComponent<RewardedAd>();
        rewarded->_androidAdUnitId = "Rewarded_Test";
        rewarded->debug = true;
        // The overlay is not a child of the root, so activating the root leaves it hidden; a show
        // has to turn it on.
        overlay = world->CreateGameObject("Overlay");
        overlay->SetActive(false);
        rewarded->rewardLoadingScreen = overlay;
        banner = Child(root, "Banner")->AddComponent<BannerAd>();
        banner->_androidAdUnitId = "Banner_Test";
        banner->debug = true;
        controller->interstitialAd = interstitial;
        controller->rewardedAd = rewarded;
        controller->bannerAd = banner;
        // Counts successful starts, including those after a restart of the services.
        controller->onInitializedSuccess.AddListener(controller, [this] { ++initialized; });
        root->SetActive(true);  // Awake: registers and makes the first attempt
        return controller;
    }
    // Started and with a loaded rewarded ad.
    void Ready() {
        MakeAds();
        // One frame to send the start request and one to receive the answer; the same pair of
        // frames follows the loads below.
        Step(2);
        ASSERT_TRUE(AdsClient::isInitialized());
        rewarded->LoadAd();
        interstitial->LoadAd();
        Step(2);
    }

    server::ServicesOptions options;
    std::unique_ptr<server::ServicesServer> services;
    // Plain pointers to objects the world owns. They dangle once the world is replaced, until
    // MakeAds sets them again.
    AdsInitializer* controller = nullptr;
    InterstitialAd* interstitial = nullptr;
    RewardedAd* rewarded = nullptr;
    BannerAd* banner = nullptr;
    engine::GameObject* overlay = nullptr;
    int initialized = 0;
};

TEST_F(AdsTest, StartUpSucceedsOnceAndTheUnitsAreReached) {
    MakeAds();
    EXPECT_EQ(AdsInitializer::Instance().Get(), controller);
    EXPECT_EQ(controller->_gameId, "test-game");
    Step(2);
    EXPECT_TRUE(AdsClient::isInitialized());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(LogCount("Vela Ads initialization complete."), 1);
    EXPECT_EQ(AdsInitializer::Instance()->RewardedAd().Get(), rewarded);
    // A second controller (a scene holding one loaded again) finds the client started.
    auto* again = world->CreateGameObject("Again")->AddComponent<AdsInitializer>();
    again->debug = true;
    again->InitializeAds();
    // The newest controller takes over as the instance, yet it sends no request of its own: the
    // count below stays at one.
    EXPECT_EQ(AdsInitializer::Instance().Get(), again);
    EXPECT_EQ(LogCount("Vela Ads is not supported on this device or platform."), 1);
    EXPECT_EQ(Requests("/v1/ads/initialize"), 1u);
}

TEST_F(AdsTest, AFailingStartIsTriedElevenTimesFiveSecondsApart) {
    struct Case {
        const char* name;
        const char* gameId;
        const char* script;
        std::size_t attempts;
        int successes;
    };
    // A start is tried once and then retried up to ten times, hence 11 for a failure that lasts.
    // With three refusals the fourth attempt succeeds and the retries stop.
    const Case cases[] = {
        {"unknown game", "no-such-game", "{}", 11, 0},
        {"network down", "test-game", R"({"rules": [{"path": "/v1/ads/initialize", "status": 503}]})", 11, 0},
        {"up on the fourth", "test-game", R"({"rules": [{"path": "/v1/ads/initialize", "status": 503, "times": 3}]})", 4, 1},
    };
    for (const auto& c : cases) {
        // The old world goes before the new one is made, so two never exist together. The server
        // is shared by the cases, so its journal is cleared and the script replaced.
        world.reset();
        world = std::make_unique<engine::World>();
        AdsClient::SetBaseUrl(services->BaseUrl());
        services->ClearJournal();
        Script(c.script);
        initialized = 0;
        MakeAds(c.gameId);
        std::vector<double> times;
        std::size_t seen = 0;
        // 1400 frames are 70 s. Eleven attempts take ten gaps of 5 s, so the last 20 s show that
        // no twelfth follows.
        for (int i = 0; i < 70 * 20; ++i) {
            Step();
            if (Requests("/v1/ads/initialize") > seen) {
                seen = Requests("/v1/ads/initialize");
                // Noted in the frame the journal grows, which can be a frame or so after the
                // request left; the tolerance of 0.11 s below covers two frames.
                times.push_back(engine::Time::UnscaledTime());
            }
        }
        EXPECT_EQ(Requests("/v1/ads/initialize"), c.attempts) << c.name;
        EXPECT_EQ(initialized, c.successes) << c.name;
        // Each failure but the last one allowed used up a retry.
        EXPECT_EQ(controller->maxTires, 10 - static_cast<int>(c.attempts - 1)) << c.name;
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 5.0, 0.11) << c.name;
    }
    services->ClearFaults();
}

}  // namespace

namespace {

class AdUnitTest : public AdsTest {
public:
    std::size_t RequestsOf(const std::string& path) { return Requests(path); }
    void StepOnce() { Step(); }
};

TEST_F(AdUnitTest, NoFillReloadsWithADoublingDelayThatALoadResets) {
    // Both units are told to have no ad before the first load, so the back-off starts from its
    // first step.
    Script(R"({"ads": {"units": {"Interstitial_Test": {"fill": false}, "Rewarded_Test": {"fill": false}}}})");
    MakeAds();
    Step(2);
    services->ClearJournal();
    interstitial->LoadAd();
    rewarded->LoadAd();
    // Both units fail together, so their loads come in pairs: one burst per step of the sequence.
    std::vector<double> bursts;
    std::size_t seen = 0;
    // The expected delays add up to 191 s. Stopping at 193 s takes in the last of them and ends
    // long before the next, due 64 s later.
    for (int i = 0; i < static_cast<int>(193 / kFrame); ++i) {
        Step();
        std::size_t n = Requests("/v1/ads/load");
        if (n == seen) continue;
        seen = n;
        double t = engine::Time::UnscaledTime();
        // Requests less than 0.5 s apart belong to one burst. That is wide enough for the pair and
        // still below the shortest delay of 1 s.
        if (bursts.empty() || t - bursts.back() > 0.5) bursts.push_back(t);
    }
    // The delay doubles from 1 s and stays at 64 s from the seventh failure on.
    const std::vector<double> expected = {1, 2, 4, 8, 16, 32, 64, 64};
    // One more burst than delays: the loads asked for by hand come first. That makes 9 bursts, 18
    // requests and 9 failures for each unit.
    ASSERT_EQ(bursts.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(bursts[i + 1] - bursts[i], expected[i], 0.11) << i;
    EXPECT_EQ(Requests("/v1/ads/load"), 2 * bursts.size());
    EXPECT_EQ(interstitial->retryAttempt, 9);
    EXPECT_FLOAT_EQ(rewarded->retryAttempt, 9.0f);
    EXPECT_EQ(LogCount("Error loading Ad Unit: Interstitial_Test - NO_FILL - "), 9);
    EXPECT_EQ(LogCount("Error loading Ad Unit Rewarded_Test: NO_FILL - "), 9);

    // An ad at last: the count starts over.
    services->ClearFaults();
    // The last failure came at about 191 s and its retry is due near 255 s; 193 + 65 reaches past
    // it.
    Seconds(65);
    EXPECT_EQ(interstitial->retryAttempt, 0);
    EXPECT_FLOAT_EQ(rewarded->retryAttempt, 0.0f);
    EXPECT_EQ(LogCount("Ad Loaded: Rewarded_Test"), 1);
}

TEST_F(AdUnitTest, EveryEndOfAnInterstitialLoadsTheNextWhenAsked) {
    struct Case {
        const char* outcome;
        bool autoLoad;
        const char* state;
    };
    const Case cases[] = {{"completed", true, "COMPLETED"}, {"skipped", true, "SKIPPED"},
                          {"unknown", true, "UNKNOWN"},     {"completed", false, "COMPLETED"}};
    Ready();
    for (const auto& c : cases) {
        Script(std::string(R"({"ads": {"units": {"Interstitial_Test": {"outcome": ")") + c.outcome + R"("}}}})");
        interstitial->autoLoadNextAd = c.autoLoad;
        // Loaded by hand before the count below is taken, so that this request is not mistaken for
        // an automatic one.
        if (!c.autoLoad) {
            interstitial->LoadAd();
            Step(2);
        }
        std::size_t loads = Requests("/v1/ads/load");
        interstitial->ShowAd();
        // 64 frames, just past the unit's 3 s, with room for the next load to be sent.
        Seconds(3.2);
        EXPECT_FALSE(AdsClient::IsShowing()) << c.outcome;
        EXPECT_EQ(LogCount(std::string("showCompletionState ") + c.state), 1) << c.outcome;
        EXPECT_EQ(Requests("/v1/ads/load") - loads, c.autoLoad ? 1u : 0u) << c.outcome;
        // "completed" comes up in two cases, so its message from the first must not be counted in
        // the last. The two frames after this let the next ad arrive before it is shown.
        log.Clear();
        Step(2);
    }
}

TEST_F(AdUnitTest, AnInterstitialShownBeforeAnyLoadFailsAndReloads) {
    MakeAds();
    Step(2);
    // No load has been asked for, so the show fails, counts as a first failure and schedules a
    // load 1 s later.
    interstitial->ShowAd();
    Step(1);
    EXPECT_EQ(LogCount("Error showing Ad Unit Interstitial_Test: NOT_READY - "), 1);
    EXPECT_EQ(interstitial->retryAttempt, 1);
    // Just past the 1 s delay. This load is the first the server sees.
    Seconds(1.1);
    EXPECT_EQ(Requests("/v1/ads/load"), 1u);
}

TEST_F(AdUnitTest, RewardedShowOutcomes) {
    struct Case {
        const char* name;
        const char* script;
        int rewards;        // times the reward ran
        bool failureToast;  // "Rewarded Ad Failed to Show"
    };
    const Case cases[] = {
        {"nothing loaded", "{}", 0, true},
        {"completed", R"({"ads": {"units": {"Rewarded_Test": {"outcome": "completed"}}}})", 1, false},
        {"skipped", R"({"ads": {"units": {"Rewarded_Test": {"outcome": "skipped"}}}})", 0, false},
        {"unknown", R"({"ads": {"units": {"Rewarded_Test": {"outcome": "unknown"}}}})", 0, false},
        {"dropped during the show", R"({"rules": [{"path": "/v1/ads/show", "drop": true}]})", 0, true},
        {"server error", R"({"rules": [{"path": "/v1/ads/show", "status": 500}]})", 0, true},
    };
    MakeAds();
    Step(2);
    // The first case needs a unit with nothing loaded, so it skips the load that the others make.
    bool first = true;
    for (const auto& c : cases) {
        // The previous case's faults go before the load, and this case's come after it, so that
        // the script meets the show.
        services->ClearFaults();
        if (!first) {
            rewarded->LoadAd();
            Step(2);
        }
        first = false;
        // Starts the back-off at 1 s again, so that the reload after a failure falls inside the
        // 15.2 s watched below, however many cases failed before.
        rewarded->retryAttempt = 0;
        Script(c.script);
        log.Clear();
        std::size_t loads = Requests("/v1/ads/load");
        int rewards = 0;
        rewarded->ShowAd([&] {
            ++rewards;
            // Checked inside the reward itself, because afterwards the order of the two could not
            // be seen.
            EXPECT_FALSE(overlay->ActiveSelf()) << "the overlay goes first";
        });
        // Up as soon as ShowAd returns, before any frame has run.
        EXPECT_TRUE(overlay->ActiveSelf()) << c.name;
        Seconds(15.2);
        EXPECT_FALSE(overlay->ActiveSelf()) << c.name;
        EXPECT_FALSE(AdsClient::IsShowing()) << c.name;
        EXPECT_EQ(rewards, c.rewards) << c.name;
        // The toast pool is empty, so the toast asked for shows up as a line in the log.
        EXPECT_EQ(LogCount("Rewarded Ad Failed to Show"), c.failureToast ? 1 : 0) << c.name;
        EXPECT_EQ(LogCount("Vela Ads Rewarded Ad Completed"), c.rewards) << c.name;
        EXPECT_FALSE(static_cast<bool>(rewarded->onAdSuccess)) << c.name << ": the action is used up";
        // One next load: at once after an end, after the back-off's 1 s after a failure.
        EXPECT_EQ(Requests("/v1/ads/load") - loads, 1u) << c.name;
        // Nothing is granted later on either.
        Seconds(2);
        // Two more seconds have passed, and a late answer or the reload must not have granted the
        // reward again.
        EXPECT_EQ(rewards, c.rewards) << c.name;
    }
}

TEST_F(AdUnitTest, ARewardedShowLastsItsDurationInUnscaledTime) {
    Ready();
    int rewards = 0;
    engine::Time::SetTimeScale(0.0f);  // a paused game still plays the ad out
    rewarded->ShowAd([&] { ++rewards; });
    // 296 frames, or 14.8 s, end just before the 15 s are up; the 8 frames below carry it to 15.2
    // s.
    Seconds(14.8);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(AdsClient::IsShowing());
    Seconds(0.4);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_EQ(rewards, 1);
    // Set through a static call and not through the fixture, so it is put back by hand.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdUnitTest, TheLatestRequestsRewardRunsOnceAndADestroyedOwnersIsDropped) {
    Ready();
    int first = 0, second = 0;
    rewarded->ShowAd([&] { ++first; });
    // The second request replaces the stored action and then fails, which clears it. When the
    // first show ends there is no action left, so neither counter moves.
    rewarded->ShowAd([&] { ++second; });  // the network refuses the second show; the first plays on
    Seconds(15.2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0) << "the failure of the second request cleared its action";

    Step(4);
    auto* screen = world->CreateGameObject("Screen");
    int owned = 0;
    // The owner passed here is destroyed in mid-show. The show still ends and takes the overlay
    // down, but the reward is dropped.
    rewarded->ShowAd([&] { ++owned; }, screen);
    world->Destroy(screen);
    Seconds(15.2);
    EXPECT_EQ(owned, 0);
    EXPECT_FALSE(overlay->ActiveSelf());

    Step(4);
    auto* hud = world->CreateGameObject("HUD");
    rewarded->ShowAd([&] { ++owned; }, hud);
    Seconds(15.2);
    EXPECT_EQ(owned, 1);
    // Longer than another whole show, so a second grant from the same request would be seen.
    Seconds(16);
    EXPECT_EQ(owned, 1);
}

TEST_F(AdUnitTest, ACompletionForAnotherUnitChangesNothingAndTheRealShowStillRewards) {
    const AdsShowCompletionState states[] = {AdsShowCompletionState::COMPLETED, AdsShowCompletionState::SKIPPED};
    Ready();
    for (AdsShowCompletionState state : states) {
        int rewards = 0;
        rewarded->ShowAd([&] { ++rewards; });
        Step(2);  // the show is under way
        // Counted once the show is under way, so a load made on behalf of the other unit would
        // stand out.
        std::size_t loads = Requests("/v1/ads/load");
        // Calls the component's own callback directly with a unit id that is not its own. For
        // either state, the overlay, the stored action and the load count must stay as they were.
        rewarded->OnAdShowComplete("Some_Other_Unit", state);
        EXPECT_EQ(rewards, 0) << engine::EnumName(state);
        EXPECT_TRUE(overlay->ActiveSelf()) << engine::EnumName(state) << ": our show still plays";
        EXPECT_TRUE(static_cast<bool>(rewarded->onAdSuccess)) << engine::EnumName(state) << ": the reward is kept";
        Step(2);
        EXPECT_EQ(Requests("/v1/ads/load"), loads) << engine::EnumName(state) << ": no load for another unit's end";
        Seconds(15.2);  // our own show completes
        EXPECT_EQ(rewards, 1) << engine::EnumName(state);
        EXPECT_FALSE(overlay->ActiveSelf()) << engine::EnumName(state);
        // The next ad must be there before the second state asks for a show.
        Step(2);  // the next ad loads
    }
}

TEST_F(AdUnitTest, AdsComeBackAfterTheServicesRestart) {
    struct Case {
        const char* name;
        const char* firstLoss;  // the request that meets the restarted network
        bool startFailsOnce;    // the new start is refused once: the controller's retry follows
    };
    // The client still believes it is started after a restart, and finds out from the first
    // request that is refused. A load, a show and a banner load must each lead to a new start.
    const Case cases[] = {{"a load", "load", false},
                          {"a show", "show", false},
                          {"a banner load", "banner", false},
                          {"a load, the new start refused once", "load", true}};
    Ready();
    for (const auto& c : cases) {
        RestartServices();
        // Scripted after the restart, because the faults belong to the running server and the old
        // one is gone.
        if (c.startFailsOnce) Script(R"({"rules": [{"path": "/v1/ads/initialize", "status": 503, "times": 1}]})");
        log.Clear();
        // Both numbers carry over from case to case, so what is checked is the change and not the
        // value.
        const int starts = initialized;
        const int triesLeft = controller->maxTires;
        int rewards = 0;
        if (std::string(c.firstLoss) == "load") interstitial->LoadAd();
        if (std::string(c.firstLoss) == "show") rewarded->ShowAd([&] { ++rewards; });
        if (std::string(c.firstLoss) == "banner") banner->LoadBanner();
        // Four frames cover two exchanges: the refused request and the new start that follows it.
        Step(4);
        EXPECT_EQ(LogCount("initialising again"), 1) << c.name;
        if (c.startFailsOnce) {
            EXPECT_FALSE(AdsClient::isInitialized()) << c.name;
            EXPECT_EQ(LogCount("Vela Ads Initialization Failed: INTERNAL_ERROR"), 1) << c.name;
            EXPECT_EQ(controller->maxTires, triesLeft - 1) << c.name;
            // Just past the controller's 5 s between attempts, by which time the single scripted
            // refusal is used up.
            Seconds(5.1);
        }
        ASSERT_TRUE(AdsClient::isInitialized()) << c.name;
        EXPECT_EQ(initialized, starts + 1) << c.name << ": the scene hears the ads are ready again";
        // Still one after the controller's retry: the retry repeats the start and does not
        // announce another.
        EXPECT_EQ(LogCount("initialising again"), 1) << c.name << ": one new start";
        // The show that met the restarted network grants nothing, not even once the ads are back.
        EXPECT_EQ(rewards, 0) << c.name;

        // Loads and shows work again.
        Seconds(2);
        // Drops the messages of loads made during the recovery, so the single one expected below
        // belongs to the load asked for here.
        log.Clear();
        rewarded->LoadAd();
        Step(2);
        EXPECT_EQ(LogCount("Ad Loaded: Rewarded_Test"), 1) << c.name;
        rewarded->ShowAd([&] { ++rewards; });
        Seconds(15.2);
        EXPECT_EQ(rewards, 1) << c.name;
        Step(4);
        services->ClearFaults();
        rewarded->LoadAd();  // an ad kept from this server, for the next case's show
        Step(2);
    }
}

TEST_F(AdUnitTest, BannersLoadShowAndHideAtTheirPosition) {
    struct Case {
        const char* unit;
        engine::BannerPosition position;
        bool loads;
    };
    // The same unit at two positions shows that a new component's position replaces the old one;
    // the last unit has no ad to give.
    const Case cases[] = {{"Banner_Test", engine::BannerPosition::BottomCenter, true},
                          {"Banner_Test", engine::BannerPosition::TopLeft, true},
                          {"Banner_Empty", engine::BannerPosition::Center, false}};
    MakeAds();
    Step(2);
    for (const auto& c : cases) {
        // All cases share one banner in the client. It is cleared here, or the ad loaded by one
        // case would make the empty unit look loaded.
        AdsClient::HideBanner(true);
        auto* b = world->CreateGameObject(c.unit)->AddComponent<BannerAd>();
        b->_androidAdUnitId = c.unit;
        b->_bannerPosition = c.position;
        b->debug = true;
        int loaded = 0;
        b->onAdLoaded.AddListener(b, [&] { ++loaded; });
        log.Clear();
        Step();  // Start: the id and the position
        EXPECT_EQ(b->_adUnitId, c.unit);
        EXPECT_EQ(AdsClient::Banner().position, c.position) << c.unit;
        b->LoadBanner();
        Step(2);
        EXPECT_EQ(loaded, c.loads ? 1 : 0) << c.unit;
        EXPECT_EQ(LogCount("Banner loaded"), c.loads ? 1 : 0) << c.unit;
        EXPECT_EQ(LogCount("Banner Error: "), c.loads ? 0 : 1) << c.unit;
        b->ShowBannerAd();
        // Showing a banner that failed to load leaves it hidden.
        EXPECT_EQ(AdsClient::Banner().shown, c.loads) << c.unit;
        b->HideBannerAd();
        EXPECT_FALSE(AdsClient::Banner().shown) << c.unit;
        EXPECT_EQ(AdsClient::Banner().loaded, c.loads) << c.unit << ": hidden, not destroyed";
        if (c.loads) {
            b->ShowBannerAd();  // shown again without a new load
            EXPECT_TRUE(AdsClient::Banner().shown);
        }
        Step(2);
    }
}

}  // namespace

/*
 * Calls the HUD's watch-an-ad listener under several show outcomes and checks whether the
 * navigation path turns on. Each case loads the Play scene afresh, builds the ad objects, scripts
 * the show, opens the HUD and steps frames past the ad's length. The result is read from the path
 * drawer, the button and the error lines added to the log. The ad objects outlive a scene load, so
 * a case must destroy its own before the next begins.
 */
#include "support/HudFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/AdsClient.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/RewardedAd.h"
#include "game/menus/HUDMenu.h"
#include "game/flow/ToastsManager.h"
#include "server/ServicesServer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

// The HUD's rewarded navigation through a real rewarded unit and the ad
// network of the services server in-process: the show's scripted outcome
// decides whether the path comes on.
class HudRewardWiringTest : public testing_support::HudTest {
protected:
    static constexpr double kFrame = 0.05;

    void SetUp() override {
        HudTest::SetUp();
        server::ServicesOptions options;
        options.seed = nlohmann::json::parse(R"({"ads": {"games": ["test-game"],
            "units": {"Rewarded_Test": {"type": "rewarded", "durationMs": 2000}}}})");
        services = std::make_unique<server::ServicesServer>(std::move(options));
        engine::AdsClient::SetBaseUrl(services->Start());
    }
    void TearDown() override {
        HudTest::TearDown();
        services->Stop();
    }
    // Rounds to the nearest frame instead of cutting down: 2.5 s is 50 frames.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5), kFrame); }

    // The controller with its rewarded unit, kept across loads as in the game,
    // started and with an ad loaded.
    RewardedAd* ReadyAds() {
        auto* root = world->CreateGameObject("Ads");
        world->DontDestroyOnLoad(root);
        // Inactive until the unit id and the controller's link are filled in, because activation
        // is what starts the components.
        root->SetActive(false);
        auto* controller = root->AddComponent<AdsInitializer>();
        controller->_androidGameId = "test-game";
        auto* unitObject = world->CreateGameObject("Rewarded");
        unitObject->transform()->SetParent(root->transform());
        auto* unit = unitObject->AddComponent<RewardedAd>();
        unit->_androidAdUnitId = "Rewarded_Test";
        controller->rewardedAd = unit;
        root->SetActive(true);
        Seconds(0.2);
        unit->LoadAd();
        Seconds(0.2);
        return unit;
    }
    bool PathOn() { return Hub()->PathDrawer()->gameObject()->ActiveSelf(); }
    // Counts over the whole log, which is not cleared between cases, so the test compares a count
    // from before the show with one from after.
    int FailedToasts() { return log.Count(engine::LogLevel::Error, "\"Rewarded Ad Failed to Show\""); }

    std::unique_ptr<server::ServicesServer> services;
};

TEST_F(HudRewardWiringTest, TheShowsOutcomeDecidesTheNavigationReward) {
    struct Case {
        const char* name;
        const char* script;
        bool pathOn;
        int failedToasts;
    };
    const Case cases[] = {
        {"completed", R"({"ads": {"units": {"Rewarded_Test": {"outcome": "completed"}}}})", true, 0},
        {"skipped", R"({"ads": {"units": {"Rewarded_Test": {"outcome": "skipped"}}}})", false, 0},
        {"unknown", R"({"ads": {"units": {"Rewarded_Test": {"outcome": "unknown"}}}})", false, 0},
        {"dropped during the show", R"({"rules": [{"path": "/v1/ads/show", "drop": true}]})", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("Play");
        world->CreateGameObject("Toasts")->AddComponent<ToastsManager>();
        // Done before ReadyAds so that the last case's script cannot disturb this case's start and
        // load. The new script is set once the ad is loaded and so meets only the show.
        services->ClearFaults();
        RewardedAd* unit = ReadyAds();
        services->SetFaults(server::FaultScript::FromJson(nlohmann::json::parse(c.script)));
        HUDMenu* hud = OpenHud();
        ASSERT_NE(hud, nullptr);
        const int toastsBefore = FailedToasts();
        hud->Listener_WatchAdForNavigation();
        Seconds(2.5);  // the ad's duration and its answer
        EXPECT_EQ(PathOn(), c.pathOn);
        EXPECT_EQ(hud->navigationBtn->ActiveSelf(), !c.pathOn);
        EXPECT_EQ(FailedToasts() - toastsBefore, c.failedToasts);
        EXPECT_FALSE(static_cast<bool>(unit->onAdSuccess)) << "the reward action is used up";
        // The unit's parent is the "Ads" root, which DontDestroyOnLoad would otherwise carry into
        // the next case beside a new one. Destroy is deferred, and the extra frame lets it take
        // effect.
        engine::Object::Destroy(unit->gameObject()->transform()->Parent()->gameObject());
        Frames(1);
    }
}

}  // namespace

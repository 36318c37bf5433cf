/*
 * Drives the customization and pause screens with live ad units and checks what each outcome
 * leaves behind. SetUp starts the server and points the ads client at it before the Play scene
 * loads; a test then calls ReadyAds, opens a screen and calls its button's listener. Time passes
 * only in stepped frames, so Seconds must run for loads, shows and answers to come through. Server
 * scripts pick the outcome, and the checks read the stored colour, the button and the log.
 */
#include "support/SettingsScreensFixture.h"

#include "engine/core/Time.h"
#include "engine/services/AdsClient.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedAd.h"
#include "game/flow/GameConstants.h"
#include "server/ServicesServer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using MenuSystem::MenuType;

namespace {

// The customization screen's colour through a real rewarded unit, and the
// pause screen's exit through a real interstitial, on the ad network of the
// services server in-process.
class CustomizationRewardTest : public testing_support::SettingsScreensTest {
protected:
    static constexpr double kFrame = 0.05;

    void SetUp() override {
        SettingsScreensTest::SetUp();
        server::ServicesOptions options;
        options.seed = nlohmann::json::parse(R"({"ads": {"games": ["test-game"],
            "units": {"Rewarded_Test": {"type": "rewarded", "durationMs": 2000},
                      "Interstitial_Test": {"type": "interstitial", "durationMs": 1000}}}})");
        services = std::make_unique<server::ServicesServer>(std::move(options));
        engine::AdsClient::SetBaseUrl(services->Start());
        Load("Play");
    }
    void TearDown() override {
        // The base fixture goes first, while the server still runs, so ad code that is active
        // until then has something to talk to.
        SettingsScreensTest::TearDown();
        services->Stop();
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under a whole
    // number loses none: 2.5 s gives 50 frames, 0.2 s gives 4.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5), kFrame); }

    void ReadyAds() {
        auto* root = world->CreateGameObject("Ads");
        world->DontDestroyOnLoad(root);
        // Kept inactive until the ids and links are set, so that nothing started by activation
        // finds them empty.
        root->SetActive(false);
        auto* controller = root->AddComponent<AdsInitializer>();
        controller->_androidGameId = "test-game";
        auto* rewardedObject = world->CreateGameObject("Rewarded");
        rewardedObject->transform()->SetParent(root->transform());
        rewarded = rewardedObject->AddComponent<RewardedAd>();
        rewarded->_androidAdUnitId = "Rewarded_Test";
        auto* interstitialObject = world->CreateGameObject("Interstitial");
        interstitialObject->transform()->SetParent(root->transform());
        interstitial = interstitialObject->AddComponent<InterstitialAd>();
        interstitial->_androidAdUnitId = "Interstitial_Test";
        controller->rewardedAd = rewarded;
        controller->interstitialAd = interstitial;
        root->SetActive(true);
        // Four frames for the initializer to finish before a load is asked for; the wait after the
        // loads does the same for them.
        Seconds(0.2);
        rewarded->LoadAd();
        interstitial->LoadAd();
        Seconds(0.2);
    }

    std::unique_ptr<server::ServicesServer> services;
    RewardedAd* rewarded = nullptr;
    InterstitialAd* interstitial = nullptr;
};

TEST_F(CustomizationRewardTest, OnlyACompletedAdAppliesThePickedColour) {
    struct Case {
        const char* name;
        const char* script;
        bool applied;
    };
    const Case cases[] = {
        {"completed", R"({"ads": {"units": {"Rewarded_Test": {"outcome": "completed"}}}})", true},
        {"skipped", R"({"ads": {"units": {"Rewarded_Test": {"outcome": "skipped"}}}})", false},
        {"failed", R"({"rules": [{"path": "/v1/ads/show", "status": 500}]})", false},
    };
    ReadyAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The completed case leaves the picked colour stored. Without this reset the next case,
        // which picks the same one, would compare equal with no reward given.
        GameConstants::SetPlayerBodyColorData(GameConstants::DefaultBodyColorJson);
        services->ClearFaults();
        services->SetFaults(server::FaultScript::FromJson(nlohmann::json::parse(c.script)));
        SwitchTo<MenuSystem::Menu>(MenuType::Home);
        auto* screen = SwitchTo<PlayerCustomizationMenu>(MenuType::PlayerCustomization);
        screen->colorPicker->slider->SetValue(2.0f);
        ASSERT_TRUE(screen->changeColorBtn->ActiveSelf());
        const std::string picked = screen->colorPicker->SelectedData().ToJson();
        screen->Listener_RW_ApplyColor();
        // 50 frames outlast the 2000 ms ad and leave half a second for the answer.
        Seconds(2.5);
        EXPECT_EQ(GameConstants::PlayerBodyColorData() == picked, c.applied);
        EXPECT_EQ(screen->changeColorBtn->ActiveSelf(), !c.applied);
        EXPECT_FALSE(static_cast<bool>(rewarded->onAdSuccess)) << "the reward action is used up";
    }
}

TEST_F(CustomizationRewardTest, ExitAsksForTheInterstitialRightAfterTheLoadBegins) {
    ReadyAds();
    SwitchTo<MenuSystem::Menu>(MenuType::HUD);
    auto* pause = SwitchTo<PauseMenu>(MenuType::Pause);
    interstitial->debug = true;
    // Cleared so that the counts cover only what the exit button logs. No frame is stepped before
    // they are read, so a match proves the ad was asked for within the call.
    log.Clear();
    pause->Listener_ExitBtn();
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "Showing Ad: Interstitial_Test"), 1) << "asked inside the handler";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "already loading"), 0);
    // Long enough for the 1000 ms ad and the scene change after it.
    Seconds(4);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("UI"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace

/*
 * Boots the bundled content against a local services server that runs on the shipped seed. The
 * test loads the Boot scene, lets the ads start, replaces the scene, and then plays a rewarded ad
 * to its end, checking the same objects throughout.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/services/AdsClient.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/BannerAd.h"
#include "game/ads/GameNotifications.h"
#include "game/ads/RewardedAd.h"
#include "server/FaultScript.h"
#include "server/ServicesServer.h"

#include <filesystem>
#include <memory>

namespace {

// The bundled content against the shipped seed: the ads start, the banner
// shows, and the ads and notification objects outlive scene loads.
class AdsContentTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        server::ServicesOptions options;
        options.seed = server::LoadJsonFile(std::filesystem::path(LANTERN_CONTENT_DIR) / "services/seed.json");
        services = std::make_unique<server::ServicesServer>(std::move(options));
        // The address is set before any scene loads, because the ads make their first attempt as
        // soon as they wake.
        engine::AdsClient::SetBaseUrl(services->Start());
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    }
    void TearDown() override {
        // The base fixture is torn down while the server is still running; the server stops last.
        GameTest::TearDown();
        services->Stop();
    }
    std::unique_ptr<server::ServicesServer> services;
};

TEST_F(AdsContentTest, TheAdsStartShowTheBannerAndSurviveSceneLoads) {
    world->Scenes().LoadNow("Boot", engine::LoadSceneMode::Single);
    engine::Ref<AdsInitializer> ads = AdsInitializer::Instance();
    engine::Ref<GameNotifications> notifications = GameNotifications::Instance();
    ASSERT_TRUE(ads);
    ASSERT_TRUE(notifications);
    ASSERT_TRUE(ads->RewardedAd());
    Frames(30);
    EXPECT_TRUE(engine::AdsClient::isInitialized());
    EXPECT_TRUE(engine::AdsClient::Banner().shown);
    EXPECT_EQ(engine::AdsClient::Banner().unitId, "Banner_Android");

    world->Scenes().LoadNow("UI", engine::LoadSceneMode::Single);
    Frames(5);
    EXPECT_TRUE(ads);
    // Comparing the pointers shows that the old controller is still the registered one and was not
    // replaced by a fresh copy.
    EXPECT_EQ(AdsInitializer::Instance().Get(), ads.Get());
    EXPECT_TRUE(notifications);
    EXPECT_TRUE(ads->RewardedAd());

    // The rewarded unit loaded at start-up: a show with the shipped seed completes and rewards.
    int rewards = 0;
    ads->RewardedAd()->ShowAd([&] { ++rewards; });
    // 960 frames, enough for the show to run to its end.
    Frames(16 * 60);
    EXPECT_EQ(rewards, 1);
    int errors = 0;
    // The log is not cleared in this test, so an error from either scene load counts too.
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 0);
}

}  // namespace

/*
 * Enters the ad and notification components in the engine's class registry, then ties the
 * notification settings to their loader as an asset kind. Nothing is started here: the ad client
 * is first touched when a registered component runs in a scene.
 */
#include "game/ads/AdsClasses.h"

#include "engine/core/Reflection.h"
#include "engine/scene/AssetCatalogue.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/BannerAd.h"
#include "game/ads/GameNotification.h"
#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedAd.h"
#include "game/ads/GameNotifications.h"
#include "game/ads/NotificationSender.h"
#include "game/ads/NotificationsConfig.h"

void RegisterAdsClasses() {
    engine::ClassRegistry::Register<AdsInitializer>();
    engine::ClassRegistry::Register<InterstitialAd>();
    engine::ClassRegistry::Register<RewardedAd>();
    engine::ClassRegistry::Register<BannerAd>();
    engine::ClassRegistry::Register<Extensions::Notifications::GameNotification>();
    engine::ClassRegistry::Register<GameNotifications>();
    engine::ClassRegistry::Register<NotificationSender>();
    // The loader is passed as a pointer and not called, so no settings are read at this point.
    engine::AssetCatalogue::RegisterKind("notificationsConfigs", &Extensions::Notifications::NotificationsConfig::Load);
}

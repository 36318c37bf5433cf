/*
 * Looks up the settings asset in the current world's content and keeps it in a slot of that world,
 * so a new world starts with its own lookup.
 */
#include "game/ads/NotificationsInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"

namespace Extensions::Notifications {

namespace {
struct ConfigSlot {
    std::shared_ptr<NotificationsConfig> _config;
};
}  // namespace

std::shared_ptr<NotificationsConfig> NotificationsInitializer::Config() {
    engine::World* w = engine::World::Current();
    // Having no world gives null without an error line, unlike a missing asset.
    if (!w) return nullptr;
    auto& slot = w->Slots().Get<ConfigSlot>();
    if (slot._config) return slot._config;
    auto found = w->Assets().Find<NotificationsConfig>(NotificationsConfig::PATH_FOR_RESOURCES_LOAD);
    if (!found) {
        engine::Log::Error("Notification config was not found");
        return nullptr;
    }
    slot._config = std::move(found);
    // Returns the slot's pointer, since `found` was emptied by the move above.
    return slot._config;
}

}  // namespace Extensions::Notifications

#pragma once

#include "game/ads/NotificationsConfig.h"

#include <memory>

namespace Extensions::Notifications {

// Finds and caches the layer's settings asset.
class NotificationsInitializer {
public:
    // The settings "Notifications Settings" of the world's content, cached for
    // the run once found. When it is missing this writes the error
    // "Notification config was not found" and gives none (nothing is cached,
    // so the next use looks again); callers then do nothing.
    static std::shared_ptr<NotificationsConfig> Config();
};

}  // namespace Extensions::Notifications

#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"

#include <memory>
#include <string>

namespace Extensions::Notifications {

// The notification layer's settings, shipped as the named asset
// "Notifications Settings" (kind "notificationsConfigs" in content/assets).
class NotificationsConfig : public engine::Asset {
public:
    static constexpr const char* PATH_FOR_RESOURCES_LOAD = "Notifications Settings";

    bool debug = true;             // writes the layer's debug lines
    std::string iconAndroidSmall;  // the default small icon
    std::string iconAndroidLarge;  // the default large icon

    // {"debug": bool, "iconAndroidSmall": text, "iconAndroidLarge": text}, each optional.
    static std::shared_ptr<engine::Asset> Load(const std::string& name, const engine::Json& data, std::string& error);
};

}  // namespace Extensions::Notifications

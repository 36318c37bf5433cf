/*
 * Builds the settings asset from a JSON object, checking strictly. Each member is matched by key
 * and type, and the first mismatch fills the error text and gives null, so a half-read asset never
 * gets out.
 */
#include "game/ads/NotificationsConfig.h"

namespace Extensions::Notifications {

std::shared_ptr<engine::Asset> NotificationsConfig::Load(const std::string& name, const engine::Json& data,
                                                         std::string& error) {
    if (!data.is_object()) {
        error = "expected {\"debug\", \"iconAndroidSmall\", \"iconAndroidLarge\"}";
        return nullptr;
    }
    auto config = std::make_shared<NotificationsConfig>();
    config->SetName(name);
    // Only members that are present are visited, so absent ones keep the class defaults: {"debug":
    // false} turns debug off and leaves both icon names empty, and {} is valid too.
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        if (key == "debug") {
            if (!it->is_boolean()) {
                error = "\"debug\" must be true or false";
                return nullptr;
            }
            config->debug = it->get<bool>();
        } else if (key == "iconAndroidSmall" || key == "iconAndroidLarge") {
            if (!it->is_string()) {
                error = "\"" + key + "\" must be a text";
                return nullptr;
            }
            (key == "iconAndroidSmall" ? config->iconAndroidSmall : config->iconAndroidLarge) = it->get<std::string>();
        } else {
            // A misspelt key fails the load instead of silently leaving a default in force.
            error = "unknown member \"" + key + "\"";
            return nullptr;
        }
    }
    return config;
}

}  // namespace Extensions::Notifications

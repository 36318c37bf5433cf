#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace Extensions::Notifications {

// Hands notifications to the device's service, each grouped under its
// channel, registering each channel once per run with high importance.
class MobileNotifications_Android {
public:
    static void Schedule(const std::string& identifier, const std::string& title, const std::string& text,
                         std::chrono::system_clock::time_point fireTime,
                         const std::optional<std::string>& largeIcon = std::nullopt,
                         const std::string& channelName = "Default", const std::string& channelDescription = "Default",
                         const std::optional<std::string>& smallIcon = std::string("icon_0"));
    static void CancelAllScheduled();

    // The channels registered in this run (kept per world).
    static std::map<std::string, bool>& CHANNEL_REGISTERED();

private:
    static void RegisterNotificationChannel(const std::string& identifier, const std::string& name,
                                            const std::string& description);
};

}  // namespace Extensions::Notifications

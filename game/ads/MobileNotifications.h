#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Extensions::Notifications {

// The platform-neutral facade over the device's local notifications: works
// out fire times, fills in default icons from the settings and writes the
// debug lines. Without the settings asset nothing is sent or cancelled.
class MobileNotifications {
public:
    using Icon = std::optional<std::string>;

    // Delivered 250 ms from now.
    static void Send(const std::string& channel, const std::string& title, const std::string& text,
                     const Icon& largeIcon = std::nullopt, const std::string& channelName = "default",
                     const std::string& channelDescription = "Default", const Icon& smallIcon = std::nullopt);
    static void Schedule(const std::string& channel, const std::string& title, const std::string& text,
                         std::chrono::milliseconds timeOffset, const Icon& largeIcon = std::nullopt,
                         const std::string& channelName = "default", const std::string& channelDescription = "Default",
                         const Icon& smallIcon = std::nullopt);
    static void Schedule(const std::string& channel, const std::string& title, const std::string& text,
                         std::chrono::system_clock::time_point fireTime, const Icon& largeIcon = std::nullopt,
                         const std::string& channelName = "default", const std::string& channelDescription = "Default",
                         const Icon& smallIcon = std::nullopt);
    static void CancelAllScheduled();
    static void ClearBadgeCounter_iOS();

    // The wall clock the fire times are taken from.
    static std::chrono::system_clock::time_point Now();
};

}  // namespace Extensions::Notifications

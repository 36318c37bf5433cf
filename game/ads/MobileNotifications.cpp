/*
 * Funnels every request into one Schedule overload that takes an absolute fire time. Send and the
 * offset overload only add their delay to Now, and the last overload resolves the icons, logs if
 * asked and calls MobileNotifications_Android. Scheduling and cancelling both fetch the settings
 * first and stop quietly when there are none.
 */
#include "game/ads/MobileNotifications.h"

#include "engine/core/Log.h"
#include "engine/services/LocalNotifications.h"
#include "game/ads/MobileNotifications_Android.h"
#include "game/ads/NotificationsInitializer.h"

namespace Extensions::Notifications {

// Built from the notification service's own millisecond clock, so a fire time is measured against
// the same clock the service reports.
std::chrono::system_clock::time_point MobileNotifications::Now() {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(engine::LocalNotifications::NowMs()));
}

void MobileNotifications::Send(const std::string& channel, const std::string& title, const std::string& text,
                               const Icon& largeIcon, const std::string& channelName,
                               const std::string& channelDescription, const Icon& smallIcon) {
    // The sum is a time_point, which selects the absolute overload directly; passing the bare 250
    // ms would select the offset one.
    Schedule(channel, title, text, Now() + std::chrono::milliseconds(250), largeIcon, channelName, channelDescription,
             smallIcon);
}

void MobileNotifications::Schedule(const std::string& channel, const std::string& title, const std::string& text,
                                   std::chrono::milliseconds timeOffset, const Icon& largeIcon,
                                   const std::string& channelName, const std::string& channelDescription,
                                   const Icon& smallIcon) {
    // Fixes the moment here, once: at a clock of 10,000 ms an offset of 5,000 ms fires at 15,000
    // ms. A negative offset is not clamped and gives a time already past.
    Schedule(channel, title, text, Now() + timeOffset, largeIcon, channelName, channelDescription, smallIcon);
}

void MobileNotifications::Schedule(const std::string& channel, const std::string& title, const std::string& text,
                                   std::chrono::system_clock::time_point fireTime, const Icon& largeIcon,
                                   const std::string& channelName, const std::string& channelDescription,
                                   const Icon& smallIcon) {
    auto config = NotificationsInitializer::Config();
    if (!config) return;
    // An absent icon and an empty string both mean the default, which matters because
    // GameNotification passes plain strings that may be empty.
    Icon small = smallIcon && !smallIcon->empty() ? smallIcon : Icon(config->iconAndroidSmall);
    Icon large = largeIcon && !largeIcon->empty() ? largeIcon : Icon(config->iconAndroidLarge);
    if (config->debug) {
        // Converts back to whole milliseconds since the epoch, as Now received them, to print the
        // time.
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(fireTime.time_since_epoch()).count();
        engine::Log::Debug("MobileNotifications.Schedule: channel=" + channel + ", title=" + title +
                           ", fireTime=" + engine::LocalNotifications::DateTimeText(ms) + ", largeIcon=" + *large +
                           ", channelName=" + channelName + ", channelDescription=" + channelDescription +
                           ", smallIcon=" + *small);
    }
    MobileNotifications_Android::Schedule(channel, title, text, fireTime, large, channelName, channelDescription,
                                          small);
}

void MobileNotifications::CancelAllScheduled() {
    auto config = NotificationsInitializer::Config();
    // Pending notifications then stay scheduled.
    if (!config) return;
    if (config->debug) engine::Log::Debug("MobileNotifications.CancelAllScheduled");
    MobileNotifications_Android::CancelAllScheduled();
}

void MobileNotifications::ClearBadgeCounter_iOS() {
    auto config = NotificationsInitializer::Config();
    if (!config) return;
    if (config->debug) engine::Log::Debug("MobileNotifications.ClearBadgeCounter_iOS");
}

}  // namespace Extensions::Notifications

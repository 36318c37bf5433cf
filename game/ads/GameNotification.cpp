/*
 * Turns one configured notification into a call on MobileNotifications, along two paths. Send
 * fills the text with arguments through Format and goes out almost at once, while Schedule hands
 * over the text as typed with a delay it has first brought into range. Both pass on the same
 * channel, title and icons, and Bind registers the fields and Schedule by name.
 */
#include "game/ads/GameNotification.h"

#include "engine/core/Log.h"
#include "game/ads/CompositeFormat.h"
#include "game/ads/MobileNotifications.h"
#include "game/ads/NotificationsInitializer.h"

#include <cmath>

namespace Extensions::Notifications {

void GameNotification::Bind(engine::ClassBuilder<GameNotification>& b) {
    b.Field("channel", &GameNotification::channel)
        .Field("channelName", &GameNotification::channelName)
        .Field("channelDescription", &GameNotification::channelDescription)
        .Field("title", &GameNotification::title)
        .Field("text", &GameNotification::text)
        .Field("largeIcon", &GameNotification::largeIcon)
        .Field("smallIcon", &GameNotification::smallIcon)
        .Field("offsetSeconds", &GameNotification::offsetSeconds);
    b.Handler("Schedule", &GameNotification::Schedule);
}

std::string GameNotification::Format(const std::string& format, const std::vector<std::string>& args,
                                     std::string* fault) {
    CompositeFormat::Result r = CompositeFormat::Apply(format, args);
    // Written even on success, when it becomes empty, so a caller can reuse one string without
    // clearing it.
    if (fault) *fault = std::move(r.fault);
    return std::move(r.text);
}

void GameNotification::Send(const std::vector<std::string>& args) {
    // Without the settings nothing can be sent; Config has said why.
    if (!NotificationsInitializer::Config()) return;
    std::string fault;
    std::string formatted = Format(text, args, &fault);
    // The player still gets the notification, with the bad item as written.
    if (!fault.empty()) engine::Log::Warning("Notification \"" + title + "\": " + fault + "; sent as written", this);
    MobileNotifications::Send(channel, title, formatted, largeIcon, channelName, channelDescription, smallIcon);
    engine::Log::Debug("Sent notification: " + title + ", text1: " + formatted, this);
}

void GameNotification::Schedule() {
    // A delay that is not a number or below zero is due at once.
    double seconds = std::isfinite(offsetSeconds) ? std::max(0.0, static_cast<double>(offsetSeconds)) : 0.0;
    // Ten 365-day years, 315,360,000 s. Without the cap a huge finite float would overflow the
    // 64-bit millisecond count below.
    seconds = std::min(seconds, 10.0 * 365 * 24 * 3600);
    // Takes no arguments and skips Format, so "{0}" or "{{" in the text is passed on exactly as
    // typed.
    MobileNotifications::Schedule(channel, title, text,
                                  std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000.0))),
                                  largeIcon, channelName, channelDescription, smallIcon);
}

}  // namespace Extensions::Notifications

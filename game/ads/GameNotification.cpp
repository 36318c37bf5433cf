#include "game/ads/GameNotification.h"

#include "engine/core/Log.h"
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

std::string GameNotification::Format(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = format.find('}', i + 1);
            std::string inside = close == std::string::npos ? "" : format.substr(i + 1, close - i - 1);
            bool digits = !inside.empty() && inside.size() <= 9 &&
                          inside.find_first_not_of("0123456789") == std::string::npos;
            if (digits) {
                std::size_t index = std::stoul(inside);
                if (index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

void GameNotification::Send(const std::vector<std::string>& args) {
    // Without the settings nothing can be sent; Config has said why.
    if (!NotificationsInitializer::Config()) return;
    std::string formatted = Format(text, args);
    MobileNotifications::Send(channel, title, formatted, largeIcon, channelName, channelDescription, smallIcon);
    engine::Log::Debug("Sent notification: " + title + ", text1: " + formatted, this);
}

void GameNotification::Schedule() {
    // A delay that is not a number or below zero is due at once.
    double seconds = std::isfinite(offsetSeconds) ? std::max(0.0, static_cast<double>(offsetSeconds)) : 0.0;
    seconds = std::min(seconds, 10.0 * 365 * 24 * 3600);
    MobileNotifications::Schedule(channel, title, text,
                                  std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000.0))),
                                  largeIcon, channelName, channelDescription, smallIcon);
}

}  // namespace Extensions::Notifications

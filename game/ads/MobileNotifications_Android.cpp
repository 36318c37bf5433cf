/*
 * Turns a request for a timed notification into a record for the engine's notification service.
 * Schedule first makes sure the channel exists, then fills the record and sends it under the same
 * identifier. The set of channels already registered lives in a slot of the current world, so
 * scheduling goes through engine::World::Require().
 */
#include "game/ads/MobileNotifications_Android.h"

#include "engine/core/World.h"
#include "engine/services/LocalNotifications.h"

namespace Extensions::Notifications {

namespace {
struct Registered {
    std::map<std::string, bool> channels;
};
}  // namespace

// Hands out a reference to the world's own map, so a write through it is seen by every later call
// in that world.
std::map<std::string, bool>& MobileNotifications_Android::CHANNEL_REGISTERED() {
    return engine::World::Require().Slots().Get<Registered>().channels;
}

// An identifier is marked only after the service accepts the channel, so a failed registration is
// tried again on the next Schedule. Once marked, a later call with another name or description for
// that identifier returns early and changes nothing.
void MobileNotifications_Android::RegisterNotificationChannel(const std::string& identifier, const std::string& name,
                                                              const std::string& description) {
    auto& registered = CHANNEL_REGISTERED();
    // Looks up with find because operator[] would insert an entry. An entry holding false counts
    // as not registered.
    auto it = registered.find(identifier);
    if (it != registered.end() && it->second) return;
    engine::NotificationChannel channel;
    channel.id = identifier;
    channel.name = name;
    channel.description = description;
    channel.importance = 4;
    if (engine::LocalNotifications::RegisterChannel(channel)) registered[identifier] = true;
}

void MobileNotifications_Android::Schedule(const std::string& identifier, const std::string& title,
                                           const std::string& text, std::chrono::system_clock::time_point fireTime,
                                           const std::optional<std::string>& largeIcon, const std::string& channelName,
                                           const std::string& channelDescription,
                                           const std::optional<std::string>& smallIcon) {
    RegisterNotificationChannel(identifier, channelName, channelDescription);
    engine::LocalNotification record;
    record.title = title;
    record.text = text;
    // An absent icon leaves the record's own default in place. Passing nullopt for the small icon
    // therefore differs from omitting it, which gives "icon_0".
    if (smallIcon) record.smallIcon = *smallIcon;
    if (largeIcon) record.largeIcon = *largeIcon;
    // The service gets whole milliseconds since the clock's epoch; the cast cuts off the rest, so
    // 1.9995 s becomes 1999.
    record.fireTimeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(fireTime.time_since_epoch()).count();
    record.group = identifier;
    record.groupSummary = true;
    record.autoCancel = true;
    engine::LocalNotifications::Send(std::move(record), identifier);
}

void MobileNotifications_Android::CancelAllScheduled() { engine::LocalNotifications::CancelAllScheduled(); }

}  // namespace Extensions::Notifications

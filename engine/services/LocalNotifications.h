#pragma once

#include "engine/core/Event.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A channel as the device keeps it: notifications are posted on one.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 4;  // 4: high (sound and heads-up)
    bool badge = false;
    bool lights = false;
    bool vibration = false;
    bool bypassDoNotDisturb = false;
    std::string lockScreenVisibility = "private";
};

// One notification record. Times are wall-clock milliseconds since the epoch.
struct LocalNotification {
    std::int64_t id = 0;  // given by Send; 0 before
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string group;
    bool groupSummary = false;
    bool autoCancel = false;
    std::int64_t fireTimeMs = 0;
    std::int64_t deliveredTimeMs = 0;  // 0 while pending
};

// The device's local-notification service, headless: channels, pending and
// delivered notifications are kept in `notifications.json` in the data folder
// (written to a temporary file and renamed over the old one, so a crash never
// leaves half a file), so what was scheduled survives the game's exit and is
// delivered at the next start-up once due. While the game runs, due
// notifications are delivered at the start of every frame. The state belongs
// to the current world; without a data folder it lives in memory only.
//
// The wall clock is the world's clock added to a base taken when the service
// is first used (tests set the base, so fire times are deterministic).
class LocalNotifications {
public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr std::size_t kMaxChannels = 64;
    static constexpr std::size_t kMaxPending = 256;    // past it the earliest posted goes
    static constexpr std::size_t kMaxDelivered = 64;   // the newest are kept
    static constexpr std::size_t kMaxTextBytes = 4096; // title and text are cut there

    // Reads the file of Application::DataPath() (once per world; any other
    // call opens it too) and delivers what is due. A file that cannot be read
    // as notifications is moved aside as notifications.json.broken-N with an
    // error line, and the service starts empty.
    static void Open();

    // Registers (or renames) a channel. False past kMaxChannels or with an empty id.
    static bool RegisterChannel(const NotificationChannel& channel);
    // Posts `notification` on `channelId`; gives its id, or 0 when the channel
    // is not registered (the device drops it, with a warning).
    static std::int64_t Send(LocalNotification notification, const std::string& channelId);
    // Drops every pending notification.
    static void CancelAllScheduled();

    static std::vector<NotificationChannel> Channels();
    static std::vector<LocalNotification> Pending();    // by fire time, then id
    static std::vector<LocalNotification> Delivered();  // oldest first

    // Raised for each notification as it is delivered.
    static Event<const LocalNotification&>& OnDelivered();

    // Wall-clock time as the service sees it.
    static std::int64_t NowMs();
    static void SetWallClockBase(std::int64_t epochMs);

    // Local date and time text of a wall-clock time ("12/30/2026 09:44:50").
    static std::string DateTimeText(std::int64_t epochMs);

    // Prints every post, delivery and cancel to the log.
    static void SetVerbose(bool on);
};

}  // namespace engine

/*
 * Looks up configured entries by type and passes each match on to its GameNotification, to send or
 * to schedule. Losing focus replaces whatever is pending with a separate list.
 */
#include "game/ads/GameNotifications.h"

#include "engine/core/Log.h"
#include "engine/core/SceneInstance.h"
#include "game/ads/MobileNotifications.h"

void GameNotifications::Bind(engine::ClassBuilder<GameNotifications>& b) {
    b.Field("notifications", &GameNotifications::notifications)
        .Field("notificationsOnFocusOut", &GameNotifications::notificationsOnFocusOut);
    b.Handler("ScheduleNotification", &GameNotifications::ScheduleNotification);
}

engine::Ref<GameNotifications> GameNotifications::Instance() {
    return engine::SceneInstance<GameNotifications>::Get();
}

void GameNotifications::TriggerNotification(NotificationType type, const std::vector<std::string>& args) {
    for (const Notification& entry : notifications) {
        if (entry.type != type) continue;
        // An empty entry is reported and skipped so that the entries after it still go out;
        // ScheduleNotification skips such entries without a message.
        if (!entry.notification) {
            engine::Log::Error("A \"" + engine::EnumName(type) + "\" notification entry names no notification", this);
            continue;
        }
        entry.notification->Send(args);
    }
}

void GameNotifications::ScheduleNotification(NotificationType type) {
    for (const Notification& entry : notifications)
        if (entry.type == type && entry.notification) entry.notification->Schedule();
}

void GameNotifications::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    // Must precede the loop, or it would cancel what the loop schedules. It also keeps repeated
    // focus losses from piling up duplicates, and drops anything ScheduleNotification had queued.
    Extensions::Notifications::MobileNotifications::CancelAllScheduled();
    for (const Notification& entry : notificationsOnFocusOut)
        if (entry.notification) entry.notification->Schedule();
}

/*
 * Bridges a bound event to GameNotifications: the handler turns the event's number into text and
 * passes it on with the type chosen in the scene data.
 */
#include "game/ads/NotificationSender.h"

#include "engine/core/Log.h"

#include <string>

void NotificationSender::Bind(engine::ClassBuilder<NotificationSender>& b) {
    b.Field("notificationType", &NotificationSender::notificationType);
    b.Handler("SendNotification", &NotificationSender::SendNotification);
}

void NotificationSender::SendNotification(std::int64_t param) {
    engine::Ref<GameNotifications> registry = GameNotifications::Instance();
    // Without a registry the request is dropped after the error line; it is not kept for later.
    if (!registry) {
        engine::Log::Error("No GameNotifications in the loaded scenes; \"" + engine::EnumName(notificationType) +
                               "\" is not sent",
                           this);
        return;
    }
    // The number becomes the only argument, so 1250 arrives as the one-element list {"1250"}.
    registry->TriggerNotification(notificationType, {std::to_string(param)});
}

#pragma once

#include "engine/core/Component.h"
#include "game/ads/GameNotifications.h"

#include <cstdint>

// Lets an event that carries a whole number (a new best score) trigger one
// notification type with that number as the text's argument.
class NotificationSender : public engine::Component {
    ENGINE_COMPONENT(NotificationSender, engine::Component)

public:
    static void Bind(engine::ClassBuilder<NotificationSender>& b);

    void SendNotification(std::int64_t param);

    GameNotifications::NotificationType notificationType = GameNotifications::NotificationType::Recall;
};

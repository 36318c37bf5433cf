#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "game/ads/GameNotification.h"

#include <string>
#include <vector>

// The game's local notifications by purpose: those sent when the game
// triggers their type, and those scheduled whenever the application loses
// focus (after every pending one was cancelled).
class GameNotifications : public engine::Component {
    ENGINE_COMPONENT(GameNotifications, engine::Component)

public:
    enum class NotificationType : int { Recall = 0, NextLevelReady = 1, CheckOutCustomizations = 2, NewHighScore = 3 };

    struct Notification {
        NotificationType type = NotificationType::Recall;
        engine::Ref<Extensions::Notifications::GameNotification> notification;

        template <class V>
        void Visit(V& v) {
            v("type", type);
            v("notification", notification);
        }
    };

    static void Bind(engine::ClassBuilder<GameNotifications>& b);

    // The cached registry, else the first one found in the loaded scenes.
    static engine::Ref<GameNotifications> Instance();

    // Sends every entry of `type` in `notifications` now, in list order.
    void TriggerNotification(NotificationType type, const std::vector<std::string>& args = {});
    // Schedules every entry of `type`, each after its own delay.
    void ScheduleNotification(NotificationType type);

    std::vector<Notification> notifications;
    std::vector<Notification> notificationsOnFocusOut;

protected:
    void OnApplicationFocus(bool hasFocus) override;
};

ENGINE_ENUM_NAMES(GameNotifications::NotificationType, {GameNotifications::NotificationType::Recall, "Recall"},
                  {GameNotifications::NotificationType::NextLevelReady, "NextLevelReady"},
                  {GameNotifications::NotificationType::CheckOutCustomizations, "CheckOutCustomizations"},
                  {GameNotifications::NotificationType::NewHighScore, "NewHighScore"})

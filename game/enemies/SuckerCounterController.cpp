#include "game/enemies/SuckerCounterController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/ui/Button.h"
#include "game/play/GameManager.h"
#include "game/menus/HUDMenu.h"

void SuckerCounterController::Bind(engine::ClassBuilder<SuckerCounterController>& b) {
    b.Field("suckerCollider", &SuckerCounterController::suckerCollider)
        .Field("counter", &SuckerCounterController::counter)
        .Handler("Listener_UpdateSucker", &SuckerCounterController::Listener_UpdateSucker);
}

void SuckerCounterController::Listener_UpdateSucker(int currentCount) {
    engine::Log::Debug("Sucker Counter: " + std::to_string(currentCount), this);
    // A full vacuum stops capturing.
    if (engine::GameObject* volume = suckerCollider.Get(); volume && counter)
        volume->SetActive(currentCount != counter->MaxCount());
    engine::Ref<GameManager> hub = GameManager::Instance();
    HUDMenu* hud = hub ? hub->HudMenu().Get() : nullptr;
    if (!hud) return;
    if (engine::Button* shooter = hud->ShooterBtn().Get()) shooter->gameObject()->SetActive(currentCount > 0);
    if (currentCount <= 0) hud->Listener_OnCloseShooterPanel();
}

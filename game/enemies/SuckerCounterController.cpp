/*
 * Reacts to each change of the vacuum's charge count by switching the capture volume and passing
 * the count on as a play event.
 */
#include "game/enemies/SuckerCounterController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "game/flow/PlayEvents.h"

void SuckerCounterController::Bind(engine::ClassBuilder<SuckerCounterController>& b) {
    b.Field("suckerCollider", &SuckerCounterController::suckerCollider)
        .Field("counter", &SuckerCounterController::counter)
        .Handler("Listener_UpdateSucker", &SuckerCounterController::Listener_UpdateSucker);
}

// With a maximum of 5, a count of 5 switches the volume off and 4 switches it on again.
void SuckerCounterController::Listener_UpdateSucker(int currentCount) {
    engine::Log::Debug("Sucker Counter: " + std::to_string(currentCount), this);
    // A full vacuum stops capturing.
    if (engine::GameObject* volume = suckerCollider.Get(); volume && counter)
        volume->SetActive(currentCount != counter->MaxCount());
    // Raised even when the volume or counter is not set.
    PlayEvents::Raise(&PlayEvents::vacuumChargeChanged, currentCount);
}

#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Watches the connection while its scene runs: probes the maker's site root,
// repeats every `waitTime` real seconds while online, and shows the offline
// panel with a Retry button after a failure, probing again only on Retry or
// when the application regains focus.
class internet_Check : public engine::Component {
    ENGINE_COMPONENT(internet_Check, engine::Component)

public:
    static void Bind(engine::ClassBuilder<internet_Check>& b);

    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

    void OnRetryBtn();
    // One probe and its result. Stopping it (or deactivating or destroying
    // this object) cancels a request still in flight.
    engine::Routine CheckInternet();

    engine::Ref<engine::GameObject> retryBtn;
    engine::Ref<engine::GameObject> menu;
    float waitTime = 15.0f;  // seconds of real time between two probes while online
    engine::RoutineHandle crrCoroutine;
};

#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Waits, then raises toExecute. Every enabling starts the wait again from the
// beginning; deactivating the object ends a running wait without firing,
// disabling the component alone leaves it running.
class WaitThenExecute : public engine::Component {
    ENGINE_COMPONENT(WaitThenExecute, engine::Component)

public:
    static void Bind(engine::ClassBuilder<WaitThenExecute>& b);

    float waitTime = 0.0f;  // seconds
    engine::BindableEvent<> toExecute;
    bool realTime = false;                   // wait in real seconds, unaffected by the time scale
    engine::RoutineHandle currentCoroutine;  // the running wait, if any

    void OnEnable() override;

private:
    engine::Routine WaitAndExecute();
};

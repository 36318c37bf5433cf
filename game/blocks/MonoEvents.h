#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"

// Raises onActivated when it is enabled and onDeactivated when it is disabled,
// for scene wiring that follows an object being shown or hidden.
class MonoEvents : public engine::Component {
    ENGINE_COMPONENT(MonoEvents, engine::Component)

public:
    static void Bind(engine::ClassBuilder<MonoEvents>& b);

    engine::BindableEvent<> onActivated;
    engine::BindableEvent<> onDeactivated;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

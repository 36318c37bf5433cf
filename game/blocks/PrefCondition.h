#pragma once

#include <string>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"

// A stored flag: an integer preference under prefName, 1 for true and
// anything else (or nothing stored) for false. Each enabling raises the event
// for its value; the scene data sets it through Listener_SetCondition.
class PrefCondition : public engine::Component {
    ENGINE_COMPONENT(PrefCondition, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PrefCondition>& b);

    std::string prefName;
    engine::BindableEvent<> onConditionTrue;
    engine::BindableEvent<> onConditionFalse;

    void Listener_SetCondition(bool isTrue);

    void OnEnable() override;
};

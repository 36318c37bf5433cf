#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A count-down shown on a label when its scene starts (3, 2, 1, a number a
// second of scaled time), then onCountComplete, which the scene binds to
// whatever begins play. Paused play holds the number; deactivating the
// starter's object stops the count and the event never comes.
class Starter : public engine::Component {
    ENGINE_COMPONENT(Starter, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Starter>& b);

    int startFrom = 3;
    // Shown while a number is up. Keep it off the starter's own object:
    // hiding it would stop the count.
    engine::Ref<engine::Text> counterText;
    engine::BindableEvent<> onCountComplete;

protected:
    void Start() override;

private:
    engine::Routine StartCounter();
};

#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// An enemy's catch volume: a collider of the caught tag entering it, while
// catching is allowed, raises the catch as a play event, which the scene's
// end-of-play handler (named in `gameEnding`) hears.
class Observer : public engine::Component {
    ENGINE_COMPONENT(Observer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Observer>& b);

    void OnTriggerEnter(engine::Collider& other) override;

    std::string enemyTag = "Player";
    engine::Ref<engine::Component> gameEnding;
    // Written by the enemy's mover on every change of state: off while feared.
    bool canCaught = true;

private:
    bool reportedNoEnding_ = false;
};

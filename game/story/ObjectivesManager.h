#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Runs a play scene's objectives. Only what the hub calls is here so far;
// the objectives themselves fill this class in.
class ObjectivesManager : public engine::Component {
    ENGINE_COMPONENT(ObjectivesManager, engine::Component)

public:
    // Sets up the first objective not yet completed (or resumes after a death).
    void StartObjectives();

    // The live copy of the running objective; none before the first set-up.
    engine::Ref<engine::GameObject> CurrentObjectiveGO() const { return currentObjectiveGO; }

    engine::Ref<engine::GameObject> currentObjectiveGO;
};

#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

// Switches scene objects on and off by identifier when it is enabled: first
// those to enable, then those to disable (so one in both lists ends off).
class SceneObjectsEnabler : public engine::Component {
    ENGINE_COMPONENT(SceneObjectsEnabler, engine::Component)

public:
    static void Bind(engine::ClassBuilder<SceneObjectsEnabler>& b);

    std::vector<std::string> identifiersToEnable;
    std::vector<std::string> identifiersToDisable;

protected:
    void OnEnable() override;

private:
    // The registered identifiers, to choose from while authoring.
    std::vector<std::string> GetVectorValues() const;
};

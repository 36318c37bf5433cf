#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/blocks/Counter.h"
#include "game/enemies/ObjectThrower.h"

#include <glm/vec3.hpp>
#include <vector>

// Raises the bounce-capture mini-game's difficulty after each burst of
// throws: the first row whose threshold lies below the score sets the
// thrower's throws per burst and bounce. List rows from the highest
// threshold down for them to act as score bands.
class BounceCaptureMiniGameHandler : public engine::Component {
    ENGINE_COMPONENT(BounceCaptureMiniGameHandler, engine::Component)

public:
    static void Bind(engine::ClassBuilder<BounceCaptureMiniGameHandler>& b);

    struct DifficultyInfo {
        int maxScoreThreshold = 0;
        int maxThrows = 0;  // throws per burst
        glm::vec3 bounceDirection{0.0f};

        template <class V>
        void Visit(V& v) {
            v("maxScoreThreshold", maxScoreThreshold);
            v("maxThrows", maxThrows);
            v("bounceDirection", bounceDirection);
        }
    };

    engine::Ref<Counter> scorer;
    engine::Ref<ObjectThrower> thrower;
    std::vector<DifficultyInfo> difficultyInfos;

protected:
    void Start() override;

private:
    void UpdateDifficulty();
};

#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

// The best score of a mini-game, kept as decimal text in the preference
// store under keyName.
class MaxScoreSaver : public engine::Component {
    ENGINE_COMPONENT(MaxScoreSaver, engine::Component)

public:
    static void Bind(engine::ClassBuilder<MaxScoreSaver>& b);

    // The stored best; 0 when nothing (or nothing readable) is stored.
    std::int64_t MaxScore() const;
    // Offers a score: only one above the stored best is written and raised.
    void SetMaxScore(std::int64_t score);

    std::string keyName;
    engine::BindableEvent<std::int64_t> onNewHighScore;
};

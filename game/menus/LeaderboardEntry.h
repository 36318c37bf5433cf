#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Text.h"

// One row of the results screen's leaderboard: rank, name, score and time.
class LeaderboardEntry : public engine::Component {
    ENGINE_COMPONENT(LeaderboardEntry, engine::Component)

public:
    static void Bind(engine::ClassBuilder<LeaderboardEntry>& b);

    // Fills the row from one entry of the online board. Its metadata comes
    // from other players' games: missing, unreadable, beyond the bounds of
    // outside input or without a "Time", the time shows blank; a "Time" that
    // is not a time span leaves the time as it was.
    void SetUp(const engine::LeaderboardEntry& entry);

    engine::Ref<engine::Text> rankNo;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> ghostsCaptured;
    engine::Ref<engine::Text> timeTaken;
};

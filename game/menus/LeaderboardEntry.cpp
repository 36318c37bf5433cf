/*
 * Turns one entry of the online board into the texts of a row. Rank, name and score come straight
 * from the entry and are written first; the time has to be read out of the metadata, so unusable
 * metadata costs the row only its time.
 */
#include "game/menus/LeaderboardEntry.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/TimeSpan.h"
#include "engine/net/OutsideInput.h"
#include "engine/ui/TextUtility.h"

namespace {

// A label that is not set is skipped, and the rest of the row still fills.
void Set(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

void LeaderboardEntry::Bind(engine::ClassBuilder<LeaderboardEntry>& b) {
    b.Field("rankNo", &LeaderboardEntry::rankNo)
        .Field("playerName", &LeaderboardEntry::playerName)
        .Field("ghostsCaptured", &LeaderboardEntry::ghostsCaptured)
        .Field("timeTaken", &LeaderboardEntry::timeTaken);
}

void LeaderboardEntry::SetUp(const engine::LeaderboardEntry& entry) {
    // Ranks count from zero: rank 0 shows as 1.
    Set(rankNo, std::to_string(static_cast<long long>(entry.rank) + 1));
    const std::string& name = entry.playerName;
    // Cuts the name at its first '#': "Ann#1234" shows as "ANN". Without a '#', find gives npos
    // and the whole name is kept.
    Set(playerName, engine::ToUpperInvariant(name.substr(0, name.find('#'))));
    // An infinite or NaN score shows as blank.
    Set(ghostsCaptured, std::isfinite(entry.score) ? engine::FormatGeneral(entry.score) : std::string());

    const std::string metadata = entry.metadata.value_or("");
    engine::Log::Debug(metadata, this);
    // Other players' metadata, read within the same bounds as every answer of the services.
    std::string error;
    const auto values = engine::OutsideInput::Metadata(engine::Json(metadata), error);
    const auto time = values ? values->find("Time") : std::map<std::string, std::string>::const_iterator{};
    if (!values || time == values->end()) {
        Set(timeTaken, "");
        return;
    }
    if (std::optional<engine::TimeSpan> span = engine::TimeSpan::Parse(time->second))
        Set(timeTaken, engine::FormatWholeNumber(span->Hours()) + ":" + engine::FormatWholeNumber(span->Minutes()) + ":" +
                            engine::FormatWholeNumber(span->Seconds()));
}

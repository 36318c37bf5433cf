/*
 * Parses the stored text anew on each read and caches nothing, so an offered score meets whatever
 * the preference store holds at that moment.
 */
#include "game/blocks/MaxScoreSaver.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <charconv>

void MaxScoreSaver::Bind(engine::ClassBuilder<MaxScoreSaver>& b) {
    b.Field("keyName", &MaxScoreSaver::keyName).Event("onNewHighScore", &MaxScoreSaver::onNewHighScore);
}

std::int64_t MaxScoreSaver::MaxScore() const {
    if (keyName.empty()) return 0;
    const std::string text = engine::PlayerPrefs::GetString(keyName, "0");
    std::int64_t value = 0;
    // Parsing stops at the first non-digit without an error, so the end check is what refuses
    // "12abc"; a number too large for 64 bits comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        engine::Log::Error("MaxScoreSaver: the best score stored under \"" + keyName + "\" is not a whole number (\"" +
                               text + "\"); it counts as 0",
                           this);
        return 0;
    }
    return value;
}

void MaxScoreSaver::SetMaxScore(std::int64_t score) {
    if (keyName.empty()) {
        engine::Log::Error("MaxScoreSaver: no keyName; the score is not stored", this);
        return;
    }
    // Compared as numbers: as text "9" would beat "10".
    if (MaxScore() >= score) return;
    // Stored before the event is raised, so a listener that calls MaxScore() already gets the new
    // best.
    engine::PlayerPrefs::SetString(keyName, std::to_string(score));
    onNewHighScore.Invoke(score);
}

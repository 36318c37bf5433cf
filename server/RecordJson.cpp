/*
 * Turns the store's records and errors into the JSON of the server's answers. The page form builds
 * on the list form, and that on the single entry, so a change to EntryJson shows in all three.
 */
#include "server/RecordJson.h"

namespace server {

namespace field = contract::field;

nlohmann::json EntryJson(const ScoreEntry& entry, bool withMetadata) {
    nlohmann::json j = {{field::kPlayerId, entry.playerId},
                        {field::kPlayerName, entry.playerName},
                        {field::kRank, entry.rank},
                        {field::kScore, entry.score},
                        {field::kUpdatedTime, entry.updated}};
    if (withMetadata && !entry.metadata.empty()) {
        // Parsed with exceptions off: text that is not valid JSON gives a discarded value, which
        // is no object, so the entry goes out without metadata instead of failing the answer.
        auto metadata = nlohmann::json::parse(entry.metadata, nullptr, false);
        if (metadata.is_object()) j[field::kMetadata] = std::move(metadata);
    }
    return j;
}

nlohmann::json EntriesJson(const std::vector<ScoreEntry>& entries, bool withMetadata) {
    // Made an array explicitly, so no entries give [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries) list.push_back(EntryJson(e, withMetadata));
    return list;
}

nlohmann::json PageJson(const ScorePage& page, bool withMetadata) {
    return {{field::kOffset, page.offset},
            {field::kLimit, page.limit},
            {field::kTotal, page.total},
            {field::kResults, EntriesJson(page.results, withMetadata)}};
}

nlohmann::json SignInJson(const SignInResult& result) {
    return {{field::kPlayerId, result.playerId},
            {field::kSessionToken, result.sessionToken},
            {field::kCreated, result.created}};
}

// Nests kind and message in one object under the error key.
nlohmann::json ErrorJson(contract::ErrorKind kind, const std::string& message) {
    return {{field::kError, {{field::kKind, std::string(contract::Name(kind))}, {field::kMessage, message}}}};
}

}  // namespace server

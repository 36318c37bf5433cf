#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contract/ServicesContract.h"
#include "server/ServicesStore.h"

namespace server {

// The server's records as their answers carry them, in the fields the
// contract names.
nlohmann::json EntryJson(const ScoreEntry& entry, bool withMetadata);
nlohmann::json EntriesJson(const std::vector<ScoreEntry>& entries, bool withMetadata);
nlohmann::json PageJson(const ScorePage& page, bool withMetadata);
nlohmann::json SignInJson(const SignInResult& result);
nlohmann::json ErrorJson(contract::ErrorKind kind, const std::string& message);

}  // namespace server

/*
 * Keeps text pairs in a vector in the order their keys were first set, and converts them to and
 * from JSON. New entries come in through Set, from the constructor and the JSON reader alike,
 * which keeps each key unique. Lookups compare keys one after another, so their cost grows with
 * the map.
 */
#include "engine/core/StringMap.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

StringMap::StringMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
}

void StringMap::Set(std::string key, std::string value) {
    for (Entry& e : entries_)
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the vector: adding a key or erasing one may leave it dangling.
const std::string* StringMap::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool StringMap::Erase(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::map<std::string, std::string> StringMap::ToSorted() const {
    return std::map<std::string, std::string>(entries_.begin(), entries_.end());
}

std::string StringMap::ToJson() const {
    // Starts as an object because a default JSON value is null: an empty map gives {} this way.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const Entry& e : entries_) j[e.first] = e.second;
    // Ill-formed UTF-8 in a value is written replaced rather than thrown.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<StringMap> StringMap::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<StringMap> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The parser keeps member order (and for repeats the last value, in the first place).
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("not a JSON object");
    StringMap map;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // One bad member rejects everything: {"a": "1", "b": 2} gives none, though "a" had already
        // been set.
        if (!it.value().is_string()) return fail("member \"" + it.key() + "\" is not a string");
        map.Set(it.key(), it.value().get<std::string>());
    }
    return map;
}

}  // namespace engine

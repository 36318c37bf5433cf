/*
 * Converts string maps to JSON objects and back, refusing a text outright rather than returning
 * part of it.
 */
#include "engine/core/JsonUtility.h"

namespace engine {

std::string JsonUtility::MapToJson(const std::map<std::string, std::string>& map) {
    OrderedJson o = OrderedJson::object();
    for (const auto& [k, v] : map) o[k] = v;
    return o.dump();
}

std::optional<std::map<std::string, std::string>> JsonUtility::MapFromJson(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // One value of another kind rejects everything: {"a":"x","b":1} gives nullopt, not a map
        // holding only a.
        if (!it->is_string()) return std::nullopt;
        out[it.key()] = it->get<std::string>();
    }
    return out;
}

}  // namespace engine

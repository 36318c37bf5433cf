#pragma once

#include "engine/core/Serial.h"
#include "engine/core/SerialTypes.h"

#include <map>
#include <optional>
#include <string>

namespace engine {

// JSON text of plain records (types with a Visit member): compact, members in
// declaration order, floats written so they read back to the same
// single-precision value. Reading matches members by name; a missing member
// keeps its default; text that is not JSON, or a member of the wrong kind,
// gives no record (and the reason in `error`).
struct JsonUtility {
    template <class T>
    static std::string ToJson(const T& record) {
        return Serial<T>::Write(record).dump();
    }

    template <class T>
    static std::optional<T> FromJson(const std::string& text, std::string* error = nullptr) {
        Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) {
            if (error) *error = "not valid JSON";
            return std::nullopt;
        }
        T record{};
        PlainReadContext ctx;
        if (!Serial<T>::Read(j, record, ctx)) {
            if (error) *error = ctx.Error();
            return std::nullopt;
        }
        return record;
    }

    // A string-to-string map as a JSON object.
    static std::string MapToJson(const std::map<std::string, std::string>& map);
    static std::optional<std::map<std::string, std::string>> MapFromJson(const std::string& text);
};

}  // namespace engine

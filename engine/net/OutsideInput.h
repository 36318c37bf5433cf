#pragma once

#include "engine/core/Serial.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 256 * 1024;
    int maxDepth = 32;  // arrays and objects nested in each other
};

struct MetadataLimits {
    std::size_t maxEntries = 16;
    std::size_t maxKeyBytes = 64;
    std::size_t maxValueBytes = 256;
};

// Readers for what comes from outside the game (network answers first of
// all): each one bounds what it takes and answers with a value or a clear
// error, never an exception or undefined behaviour.
class OutsideInput {
public:
    // Parses `text` as JSON within the limits. On failure `out` is left alone
    // and `error` says why (too big, too deep, a syntax error, a number out of
    // range, ill-formed UTF-8).
    static bool ParseJson(std::string_view text, Json& out, std::string& error, const JsonLimits& limits = {});

    // A name fit to show and store: ill-formed UTF-8 sequences become U+FFFD,
    // control characters (C0, DEL, C1), the line and paragraph separators
    // (U+2028, U+2029) and the bidirectional embedding,
    // override and isolate characters (U+202A..U+202E, U+2066..U+2069) are
    // dropped, and at most `maxCodePoints` code points are kept.
    static std::string SanitizeName(std::string_view raw, std::size_t maxCodePoints = 32);
    static bool IsValidUtf8(std::string_view text);

    // The number held by `value` when it is a JSON number and finite.
    static std::optional<double> FiniteNumber(const Json& value);
    // The whole number held by `value` when it is an integer within [min, max]
    // (a float with no fraction counts).
    static std::optional<std::int64_t> WholeNumber(const Json& value, std::int64_t min, std::int64_t max);

    // At most `maxEntries` elements of an array (none when `value` is not
    // one); `truncated` tells whether some were left out.
    static std::vector<const Json*> Entries(const Json& value, std::size_t maxEntries, bool* truncated = nullptr);

    // Metadata: a small object whose values are all strings, given either as
    // that object or as its JSON text. Anything else, or anything over the
    // limits, is an error.
    static std::optional<std::map<std::string, std::string>> Metadata(const Json& value, std::string& error,
                                                                      const MetadataLimits& limits = {});
};

}  // namespace engine

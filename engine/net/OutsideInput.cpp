/*
 * Turns untrusted text and JSON values into bounded, checked results, reporting failure through an
 * empty optional, a false return or an error string. Metadata builds on the others: it parses text
 * through ParseJson under tighter limits and cleans keys with SanitizeName before quoting them in
 * errors. The functions keep no state between calls, so they can be used in any order.
 */
#include "engine/net/OutsideInput.h"

#include "engine/core/Utf8.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

bool IsStripped(char32_t cp) {
    if (cp < 0x20 || cp == 0x7F) return true;       // C0 controls, DEL
    if (cp >= 0x80 && cp <= 0x9F) return true;      // C1 controls
    if (cp == 0x2028 || cp == 0x2029) return true;  // line and paragraph separators break lines too
    if (cp >= 0x202A && cp <= 0x202E) return true;  // embeddings and overrides
    if (cp >= 0x2066 && cp <= 0x2069) return true;  // isolates
    return false;
}

// Deepest nesting of arrays and objects in `text`, stopping as soon as it
// passes `limit`; strings (with their escapes) are skipped.
int NestingDepth(std::string_view text, int limit) {
    // `[[1],{"a":[2]}]` gives 3: the inner list returns to depth 1 before the object and its list
    // climb to 3.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps `\"` from ending the string, which would make
            // later brackets inside it count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched and the depth can go below zero; such text is
            // malformed, and the parser rejects it at the stray closer.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool OutsideInput::ParseJson(std::string_view text, Json& out, std::string& error, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(limits.maxBytes);
        return false;
    }
    // Checked before parsing, so a deep text costs no parse at all.
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        error = "JSON nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return false;
    }
    try {
        // A parse that throws does so before the assignment, which is what leaves `out` unchanged.
        // `error` is not cleared on success.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        // Must precede the std::exception handler, which is its base and would catch it first.
        error = std::string("bad JSON: ") + e.what();
    } catch (const std::exception& e) {
        error = std::string("cannot read JSON: ") + e.what();
    }
    return false;
}

std::string OutsideInput::SanitizeName(std::string_view raw, std::size_t maxCodePoints) {
    std::string out;
    // A code point takes at most four bytes in UTF-8. This is only a starting size: replacing bad
    // bytes with U+FFFD can make the output longer than the input.
    out.reserve(std::min(raw.size(), maxCodePoints * 4));
    std::size_t kept = 0;
    while (!raw.empty() && kept < maxCodePoints) {
        const Utf8Sequence seq = Utf8Next(raw);
        // The loop ends only if `length` is at least 1 for non-empty input, even for an ill-formed
        // sequence.
        raw.remove_prefix(seq.length);
        // Dropped characters do not use up the limit: "a\nb" with a limit of 2 gives "ab".
        if (IsStripped(seq.codePoint)) continue;
        AppendUtf8(out, seq.codePoint);
        ++kept;
    }
    return out;
}

bool OutsideInput::IsValidUtf8(std::string_view text) {
    return IsWellFormedUtf8(text);
}

std::optional<double> OutsideInput::FiniteNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    // Integers beyond 2^53 may be rounded here; WholeNumber keeps them exact when they are stored
    // as integers.
    double d = value.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<std::int64_t> OutsideInput::WholeNumber(const Json& value, std::int64_t min, std::int64_t max) {
    // Tested first because is_number_integer is also true for unsigned values, and reading a large
    // one as signed would turn it negative.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        auto i = static_cast<std::int64_t>(u);
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    if (value.is_number_integer()) {
        auto i = value.get<std::int64_t>();
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        // Compared as doubles: [min, max] may not be exact in double, so the
        // bounds are checked again after the conversion.
        if (d < static_cast<double>(min) || d > static_cast<double>(max) || d >= 9.2233720368547758e18)
            return std::nullopt;
        // The cast is defined only below 2^63. The largest int64 rounds up to 2^63 as a double,
        // hence the separate `>=` test above.
        auto i = static_cast<std::int64_t>(d);
        // With max 9007199254740995, which rounds to ...996 as a double, the value ...996 passes
        // the first test and is stopped here.
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    return std::nullopt;
}

// The pointers refer into `value`, so they hold only while it lives and is not modified.
std::vector<const Json*> OutsideInput::Entries(const Json& value, std::size_t maxEntries, bool* truncated) {
    std::vector<const Json*> out;
    if (truncated) *truncated = false;
    if (!value.is_array()) return out;
    for (const Json& e : value) {
        // Tested before adding, so an array of exactly `maxEntries` elements is not reported as
        // truncated.
        if (out.size() == maxEntries) {
            if (truncated) *truncated = true;
            break;
        }
        out.push_back(&e);
    }
    return out;
}

std::optional<std::map<std::string, std::string>> OutsideInput::Metadata(const Json& value, std::string& error,
                                                                         const MetadataLimits& limits) {
    const Json* object = &value;
    // Declared out here because `object` may point to it until the function returns.
    Json parsed;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        JsonLimits jl;
        // The defaults give 16 * (64 + 256 + 8) + 2 = 5250 bytes. Escapes and white space count
        // too, so padded text can be refused although its decoded entries would fit.
        jl.maxBytes = limits.maxEntries * (limits.maxKeyBytes + limits.maxValueBytes + 8) + 2;
        // One level admits the object itself and nothing nested in it.
        jl.maxDepth = 1;
        if (!ParseJson(text, parsed, error, jl)) return std::nullopt;
        object = &parsed;
    }
    if (!object->is_object()) {
        error = "metadata is not an object";
        return std::nullopt;
    }
    // For parsed text, repeated keys have already merged into one entry and count once.
    if (object->size() > limits.maxEntries) {
        error = "metadata has more than " + std::to_string(limits.maxEntries) + " entries";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (!it.value().is_string()) {
            error = "metadata \"" + SanitizeName(it.key(), 64) + "\" is not a string";
            return std::nullopt;
        }
        const auto& v = it.value().get_ref<const std::string&>();
        // Limits are in bytes, not characters: a 64-byte key holds at most 21 three-byte
        // characters.
        if (it.key().size() > limits.maxKeyBytes || v.size() > limits.maxValueBytes) {
            error = "metadata \"" + SanitizeName(it.key(), 64) + "\" is too long";
            return std::nullopt;
        }
        out.emplace(it.key(), v);
    }
    return out;
}

}  // namespace engine

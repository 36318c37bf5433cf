#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// What the server takes from a client, checked before anything is stored.
// Every check gives a reason a player-facing client can log, or nothing when fine.
class Validation {
public:
    static constexpr int kMaxNameCodePoints = 32;
    static constexpr std::size_t kMaxIdLength = 64;

    // Leaderboard, version and player ids: [A-Za-z0-9_-]{1,64}.
    static bool IsValidId(std::string_view id);

    // A session token as presented: 1 to 128 printable ASCII characters; a
    // control character, a space or a byte past ASCII makes it no token.
    static bool IsPlausibleToken(std::string_view token);

    // A player name: valid UTF-8, 1 to 32 code points, no control or
    // direction-override characters, and no '#', which separates the name from
    // the number the server appends.
    static std::optional<std::string> CheckName(std::string_view name);

    // Number of code points of valid UTF-8, or nothing when the text is not UTF-8
    // (overlong forms, surrogates and values past U+10FFFF included).
    static std::optional<int> CountCodePoints(std::string_view text);

    // Deepest nesting of arrays and objects in a JSON text, strings skipped; run
    // before parsing so a hostile body cannot drive a deep recursion later.
    static int JsonDepth(std::string_view text);
};

}  // namespace server

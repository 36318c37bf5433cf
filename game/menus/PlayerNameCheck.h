#pragma once

#include "engine/core/EnumNames.h"

#include <string>
#include <string_view>

// The one rule for a player name typed on a screen (the home screen, the
// options screen): what it takes to leave the screen with it, and what may
// be stored.
enum class NameCheck : int {
    Acceptable = 0,
    Blank = 1,     // empty, or nothing but white space
    TooShort = 2,  // fewer than kMinPlayerNameCharacters code points
};

ENGINE_ENUM_NAMES(NameCheck, {NameCheck::Acceptable, "Acceptable"}, {NameCheck::Blank, "Blank"},
                  {NameCheck::TooShort, "TooShort"})

// Counted in code points, white space included ("a b" is long enough).
inline constexpr std::size_t kMinPlayerNameCharacters = 3;

NameCheck CheckPlayerName(std::string_view name);

// Stores the name as the player's name unless it is blank: a blank name is
// never kept (nor uploaded), so the stored one stays. Short names are stored;
// only leaving a screen with one is refused. Answers whether it was stored.
bool StorePlayerName(const std::string& name);

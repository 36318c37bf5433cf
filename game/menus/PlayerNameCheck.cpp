/*
 * Judges typed player names and stores the non-blank ones.
 */
#include "game/menus/PlayerNameCheck.h"

#include "engine/ui/TextUtility.h"
#include "game/flow/GameConstants.h"

NameCheck CheckPlayerName(std::string_view name) {
    // Tested before the length, so three spaces give Blank although they are long enough.
    if (engine::IsBlank(name)) return NameCheck::Blank;
    if (engine::Utf8Length(name) < kMinPlayerNameCharacters) return NameCheck::TooShort;
    return NameCheck::Acceptable;
}

bool StorePlayerName(const std::string& name) {
    if (engine::IsBlank(name)) return false;
    GameConstants::SetPlayerName(name);
    return true;
}

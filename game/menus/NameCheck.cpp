/*
 * Tests names for blankness and length: "ab " passes, "ab" does not.
 */
#include "game/menus/NameCheck.h"

#include "engine/ui/TextUtility.h"

namespace MenuSystem {

bool IsNameAcceptable(std::string_view name) {
    return !engine::IsBlank(name) && engine::Utf8Length(name) >= 3;
}

}  // namespace MenuSystem

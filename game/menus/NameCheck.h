#pragma once

#include <string_view>

namespace MenuSystem {

// The name rule of the screens that leave with a name: at least three
// characters (code points, white space counted) and not all white space.
bool IsNameAcceptable(std::string_view name);

}  // namespace MenuSystem

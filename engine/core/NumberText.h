#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The general decimal form scores are shown in: the shortest digits that
// read back to the same double, laid out plainly ("12", "7.5", "0.0001",
// "123456789012345") unless the point would sit more than max(15, digit
// count) places right of the first digit or more than four places left of
// it, which writes an exponent with a sign and at least two digits
// ("1E+15", "1.5E-05"). Negative zero is "-0"; not-a-number and the
// infinities read "NaN", "Infinity" and "-Infinity".
std::string FormatGeneral(double value);

// The same into `out` (room for kGeneralTextMax characters, no terminator);
// returns the length.
inline constexpr std::size_t kGeneralTextMax = 32;
std::size_t FormatGeneralTo(char* out, double value);

}  // namespace engine

/*
 * Checks the text FormatGeneral gives for doubles, from small whole numbers to the limits of the
 * type, and that finite values read back unchanged within the promised length.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// The choice of form depends on the digits as well as the size: 1e15 takes an exponent, while
// 1234567890123456 is larger and stays plain. On the small side 0.0001 is the last plain power of
// ten. Exponents carry a sign and at least two digits, as in 1E-05.
TEST(NumberText, ScoresShowInTheGeneralForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {12, "12"},
        {7.5, "7.5"},
        {0, "0"},
        {-0.0, "-0"},
        {-60, "-60"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000015, "1.5E-05"},
        {123456789012345, "123456789012345"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1234567890123456, "1234567890123456"},  // sixteen digits still plain
        {1.2345678901234568e17, "1.2345678901234568E+17"},
        {1e300, "1E+300"},
        {-1.5e-300, "-1.5E-300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        const std::string text = FormatGeneral(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), kGeneralTextMax);
        // NaN is left out because it never equals itself. The comparison takes -0 and 0 as equal,
        // so the sign of zero is guarded by the text check above.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text << " reads back";
        }
    }
}

}  // namespace
}  // namespace engine

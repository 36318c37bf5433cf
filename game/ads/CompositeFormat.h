#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Extensions::Notifications {

// Fills a notification text's numbered items with text arguments:
// "{index[,alignment][:format]}", "{{" and "}}" for braces.
//
// - alignment: a width in characters (not bytes), right-aligned when
//   positive, left-aligned when negative, at most 1000 either way; an
//   argument longer than the width is never cut.
// - format: one of the standard numeric forms C, D, E, F, G, N, P, R, X with
//   an optional precision of 0 to 99 ("D3", "F1", "x8"). It applies to an
//   argument that reads as a number (optional sign, digits, optional
//   fraction and exponent), worked out on the decimal digits as written, so
//   nothing is lost to binary rounding; ties round away from zero. D and X
//   take whole numbers only (X within 64 bits, negatives as two's
//   complement). There is no locale: "," groups thousands, "." is the
//   decimal point, "¤" the currency sign, percentages read "12.50 %". An
//   argument the format does not fit (a name, a fraction for D) is written
//   as it is.
//
// An item that cannot be filled (no such argument, a malformed item, an
// unknown format, a lone brace) stays in the text as written, so the player
// still gets a readable notification, and the first one is named in `fault`.
class CompositeFormat {
public:
    struct Result {
        std::string text;
        std::string fault;  // empty when every item was filled
    };
    static Result Apply(std::string_view format, const std::vector<std::string>& args);

    static constexpr int kMaxAlignment = 1000;
    static constexpr int kMaxPrecision = 99;
};

}  // namespace Extensions::Notifications

/*
 * Expands a template in one left-to-right pass. Apply copies plain text, hands each single "{" to
 * ReadItem, and runs the chosen argument through Formatted and then Aligned. Formatted parses the
 * argument into a Decimal, which the helper for the requested form rounds in place while it builds
 * the digits, so the sign can only be settled afterwards. Failures travel as empty optionals: an
 * unreadable number gives back the argument unchanged, an unreadable item keeps its source text
 * and may set the fault.
 */
#include "game/ads/CompositeFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace Extensions::Notifications {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number read from an argument's text: 0.digits x 10^point, the digits
// without leading or trailing zeros (none for zero).
struct Decimal {
    // Stays set for "-0" and for values rounded to zero; Sign leaves the minus out in those cases.
    bool negative = false;
    std::string digits;
    // Where the decimal point sits, counted from the first digit: "12.5" is "125" with point 2,
    // "0.05" is "5" with point -1, "1200" is "12" with point 4.
    long point = 0;

    bool IsZero() const { return digits.empty(); }
    // Relies on trailing zeros being trimmed: "12.0" is held as "12" with point 2 and so counts as
    // whole.
    bool IsWhole() const { return static_cast<long>(digits.size()) <= point || IsZero(); }
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) point = 0;
    }
};

// Beyond this an exponent makes the text a word rather than a number: no
// argument is worth a thousand zeros.
constexpr long kMaxExponent = 1000;

std::optional<Decimal> ReadNumber(std::string_view s) {
    std::size_t i = 0;
    Decimal d;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
    std::string all;
    long integerDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++integerDigits) all += s[i];
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && IsDigit(s[i]); ++i) all += s[i];
    // "5." and ".5" both pass; a lone sign or point has no digits and fails here.
    if (all.empty()) return std::nullopt;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        bool any = false;
        // Stops accumulating once the limit is passed but still consumes the digits, so a long run
        // cannot overflow: the value never exceeds 10009.
        for (; i < s.size() && IsDigit(s[i]); ++i, any = true)
            if (exponent <= kMaxExponent) exponent = exponent * 10 + (s[i] - '0');
        if (!any || exponent > kMaxExponent) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    // The whole text must be the number, so "12kg" or a trailing space makes it a word.
    if (i != s.size()) return std::nullopt;
    const std::size_t lead = all.find_first_not_of('0');
    if (lead == std::string::npos) return d;  // zero
    d.digits = all.substr(lead);
    // Each leading zero dropped moves the point left, the exponent moves it back: "12.5e3" gives 2
    // - 0 + 3 = 5, that is 12500.
    d.point = integerDigits - static_cast<long>(lead) + exponent;
    d.Trim();
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundTo(Decimal& d, long keep) {
    if (keep >= static_cast<long>(d.digits.size())) return;
    // The first digit lies at least one place below the rounding position, so the value is under a
    // tenth of a unit there and becomes zero: 0.04 to no decimals has keep -1.
    if (keep < 0) {
        d.digits.clear();
        d.Trim();
        return;
    }
    // Halves go away from zero, so the first dropped digit decides alone. With keep 0, as for 0.5
    // to no decimals, the carry below produces the 1.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        long i = keep - 1;
        for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i) d.digits[static_cast<std::size_t>(i)] = '0';
        // The carry ran through every kept digit: 9.96 to one decimal keeps "99", turns it into
        // "00", then "100" with point 2, which trims to "1" and reads as 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    d.Trim();
}

// Reads zeros on both sides of the stored digits, which gives back the trimmed trailing zeros and
// those between the point and the first digit.
char DigitAt(const Decimal& d, long index) {
    return index >= 0 && index < static_cast<long>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

std::string Sign(const Decimal& d) {
    return d.negative && !d.IsZero() ? "-" : "";
}

std::string IntegerDigits(const Decimal& d) {
    if (d.point <= 0) return "0";
    std::string s;
    for (long k = 0; k < d.point; ++k) s += DigitAt(d, k);
    return s;
}

void Group(std::string& integer) {
    // Works from the right so that an insertion does not shift the places still to come: "1234567"
    // gets a comma at 4, then at 1, giving "1,234,567".
    for (auto at = static_cast<long>(integer.size()) - 3; at > 0; at -= 3)
        integer.insert(static_cast<std::size_t>(at), 1, ',');
}

// The magnitude with `fraction` digits after the point, without a sign.
std::string Fixed(Decimal& d, int fraction, bool grouped) {
    // Must come before any digit is read, because a carry can lengthen the integer part and move
    // d.point.
    RoundTo(d, d.point + fraction);
    std::string s = IntegerDigits(d);
    if (grouped) Group(s);
    if (fraction > 0) s += '.';
    for (int k = 0; k < fraction; ++k) s += DigitAt(d, d.point + k);
    return s;
}

// d.ddd followed by the exponent, without a sign.
std::string Scientific(Decimal& d, int decimals, char e, int exponentDigits, bool trimZeros) {
    // One digit before the point plus the decimals. The exponent is taken afterwards because a
    // carry raises it: 9996 with two decimals becomes 1.00 with exponent 4, not 3.
    RoundTo(d, decimals + 1);
    const long exponent = d.IsZero() ? 0 : d.point - 1;
    std::string fraction;
    for (int k = 1; k <= decimals; ++k) fraction += DigitAt(d, k);
    if (trimZeros)
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string s(1, DigitAt(d, 0));
    if (!fraction.empty()) s += '.' + fraction;
    std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(power.size()) < exponentDigits) power.insert(0, exponentDigits - power.size(), '0');
    return s + e + (exponent < 0 ? '-' : '+') + power;
}

// The shortest of fixed and scientific: whole numbers are written out in
// full unless a precision says otherwise.
std::string General(Decimal& d, int precision, char e) {
    long limit = LONG_MAX;  // exponents from here up are written in scientific form
    if (precision > 0) {
        RoundTo(d, precision);
        // With a precision, a number needing more integer digits than that turns scientific: 1234
        // at precision 2 rounds to 1200, whose exponent 3 is not below 2, giving "1.2E+03".
        limit = precision;
    } else if (!d.IsWhole()) {
        limit = 15;
    }
    if (d.IsZero()) return "0";
    const long exponent = d.point - 1;
    // On the small side 0.0001 has exponent -4 and is written out, while 0.00001 has -5 and
    // becomes "1E-05".
    if (exponent <= -5 || exponent >= limit) return Scientific(d, static_cast<int>(d.digits.size()) - 1, e, 2, true);
    // Asks for exactly the fraction digits that remain, so Fixed drops nothing: "12.5" has 3
    // digits and point 2, hence one decimal.
    return Fixed(d, static_cast<int>(std::max(0L, static_cast<long>(d.digits.size()) - d.point)), false);
}

// A whole number within 64 bits as two's complement hexadecimal.
std::optional<std::string> Hex(const Decimal& d, bool upper) {
    const std::string integer = IntegerDigits(d);
    // No signed 64-bit value has more than 19 digits, and 19 digits always fit the unsigned
    // magnitude, so from_chars cannot overflow.
    if (integer.size() > 19) return std::nullopt;
    std::uint64_t magnitude = 0;
    std::from_chars(integer.data(), integer.data() + integer.size(), magnitude);
    // Two's complement reaches one further below zero than above it.
    const std::uint64_t limit = d.negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
    if (magnitude > limit) return std::nullopt;
    // Negating in unsigned arithmetic wraps by definition: -1 becomes sixteen "f" digits, and "-0"
    // comes back to 0.
    const std::uint64_t bits = d.negative ? ~magnitude + 1 : magnitude;
    char buffer[17];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr;
    std::string s(buffer, end);
    if (upper) std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'a' ? char(c - 'a' + 'A') : c; });
    return s;
}

// A width of -1, meaning no precision was given, adds nothing; with 3, "7" becomes "007".
std::string PadLeft(std::string s, int width, char fill) {
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), fill);
    return s;
}

// A format item's standard numeric form: the letter as written and a
// precision (-1 when none is given).
struct NumericForm {
    char letter = 0;  // 0: no format
    int precision = -1;
};

std::optional<NumericForm> ReadForm(std::string_view spec) {
    NumericForm form;
    // "{0:}" therefore behaves like "{0}".
    if (spec.empty()) return form;
    if (std::string_view("CDEFGNPRXcdefgnprx").find(spec[0]) == std::string_view::npos) return std::nullopt;
    form.letter = spec[0];
    spec.remove_prefix(1);
    if (spec.empty()) return form;
    // The two-digit cap also keeps stoi in range.
    if (spec.size() > 2 || !std::all_of(spec.begin(), spec.end(), IsDigit)) return std::nullopt;
    form.precision = std::stoi(std::string(spec));
    return form;
}

int OrDefault(int precision, int fallback) {
    return precision < 0 ? fallback : precision;
}

// The argument itself is returned whenever the form does not apply, so a name under "D3" appears
// untouched instead of failing the item.
std::string Formatted(const std::string& arg, const NumericForm& form) {
    if (!form.letter) return arg;
    std::optional<Decimal> number = ReadNumber(arg);
    if (!number) return arg;
    Decimal d = *number;
    const char letter = form.letter;
    const bool upper = letter >= 'A' && letter <= 'Z';
    // The magnitude first: rounding decides whether a sign is written.
    std::string body;
    switch (upper ? letter : char(letter - 'a' + 'A')) {
        case 'D':
            if (!d.IsWhole()) return arg;
            body = PadLeft(IntegerDigits(d), form.precision, '0');
            break;
        case 'X': {
            // Returns directly instead of leaving the switch, since two's complement already
            // carries the sign and the minus added at the end would be wrong.
            std::optional<std::string> hex = d.IsWhole() ? Hex(d, upper) : std::nullopt;
            return hex ? PadLeft(*hex, form.precision, '0') : arg;
        }
        case 'F':
            body = Fixed(d, OrDefault(form.precision, 2), false);
            break;
        case 'N':
            body = Fixed(d, OrDefault(form.precision, 2), true);
            break;
        case 'C':
            // The two UTF-8 bytes of the currency sign, which CharacterCount takes as one
            // character. A minus goes in front of it.
            body = "\xc2\xa4" + Fixed(d, OrDefault(form.precision, 2), true);
            break;
        case 'P':
            // Multiplies by 100 by moving the point: 0.125 becomes 12.5 and prints as "12.50 %".
            // Zero keeps point 0, as Trim leaves it.
            if (!d.IsZero()) d.point += 2;
            body = Fixed(d, OrDefault(form.precision, 2), true) + " %";
            break;
        case 'E':
            body = Scientific(d, OrDefault(form.precision, 6), letter, 3, false);
            break;
        case 'G':
            body = General(d, OrDefault(form.precision, 0), upper ? 'E' : 'e');
            break;
        default:  // R: the number as written, tidied
            body = General(d, 0, 'E');
            break;
    }
    // Read after rounding, so -0.4 under "F0" gives "0" and not "-0".
    return Sign(d) + body;
}

int CharacterCount(const std::string& s) {
    // Skips UTF-8 continuation bytes (binary 10xxxxxx), so each code point counts once.
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Aligned(std::string s, int alignment) {
    const int pad = std::abs(alignment) - CharacterCount(s);
    if (pad <= 0) return s;
    if (alignment > 0)
        s.insert(0, static_cast<std::size_t>(pad), ' ');
    else
        s.append(static_cast<std::size_t>(pad), ' ');
    return s;
}

void SkipSpaces(std::string_view f, std::size_t& j) {
    while (j < f.size() && f[j] == ' ') ++j;
}

// Reads up to `maxDigits` digits at j; none or too many is no number.
std::optional<int> ReadCount(std::string_view f, std::size_t& j, std::size_t maxDigits) {
    const std::size_t start = j;
    while (j < f.size() && IsDigit(f[j])) ++j;
    // The digit cap bounds the value before stoi sees it, so callers must pass at most 9. On
    // failure j has still moved past the digits.
    if (j == start || j - start > maxDigits) return std::nullopt;
    return std::stoi(std::string(f.substr(start, j - start)));
}

struct Item {
    int index = 0;
    int alignment = 0;
    NumericForm form;
};

// Reads the item whose "{" is at i, ending at its "}" (the position is left there).
std::optional<Item> ReadItem(std::string_view f, std::size_t i, std::size_t& j) {
    Item item;
    j = i + 1;
    std::optional<int> index = ReadCount(f, j, 9);
    if (!index) return std::nullopt;
    item.index = *index;
    SkipSpaces(f, j);
    if (j < f.size() && f[j] == ',') {
        ++j;
        SkipSpaces(f, j);
        const bool left = j < f.size() && f[j] == '-';
        if (left) ++j;
        std::optional<int> width = ReadCount(f, j, 4);
        // Four digits let 1000 through but also 9999, so the value needs its own check.
        if (!width || *width > CompositeFormat::kMaxAlignment) return std::nullopt;
        item.alignment = left ? -*width : *width;
        SkipSpaces(f, j);
    }
    if (j < f.size() && f[j] == ':') {
        // The format runs to the first "}", so "}}" is no escape inside an item. Spaces are not
        // skipped here either: "{0: D3}" is rejected by ReadForm.
        const std::size_t close = f.find('}', j);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view spec = f.substr(j + 1, close - j - 1);
        if (spec.find('{') != std::string_view::npos) return std::nullopt;
        std::optional<NumericForm> form = ReadForm(spec);
        if (!form) return std::nullopt;
        item.form = *form;
        j = close;
    }
    if (j >= f.size() || f[j] != '}') return std::nullopt;
    return item;
}

}  // namespace

CompositeFormat::Result CompositeFormat::Apply(std::string_view f, const std::vector<std::string>& args) {
    Result r;
    r.text.reserve(f.size());
    auto fault = [&r](std::string what) {
        // Later faults are dropped so that the report names the leftmost problem.
        if (r.fault.empty()) r.fault = std::move(what);
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        const bool doubled = i + 1 < f.size() && f[i + 1] == c;
        // Pairs are matched before items, left to right: "{{{0}}}" yields "{", the argument, then
        // "}".
        if ((c == '{' || c == '}') && doubled) {
            r.text += c;
            ++i;
            continue;
        }
        if (c == '}') {
            fault("a lone \"}\" at position " + std::to_string(i + 1));
            r.text += c;
            continue;
        }
        if (c != '{') {
            r.text += c;
            continue;
        }
        std::size_t end = 0;
        std::optional<Item> item = ReadItem(f, i, end);
        if (item && static_cast<std::size_t>(item->index) < args.size()) {
            r.text += Aligned(Formatted(args[static_cast<std::size_t>(item->index)], item->form), item->alignment);
            // Stops on the closing brace; the loop's own increment steps past it.
            i = end;
            continue;
        }
        // Kept as written, up to and including its first "}".
        const std::size_t close = f.find('}', i);
        const std::size_t last = close == std::string_view::npos ? f.size() - 1 : close;
        const std::string written(f.substr(i, last - i + 1));
        // A parsed item that gets here can only have an index beyond the arguments.
        if (item)
            fault("no argument for \"" + written + "\" (" + std::to_string(args.size()) + " given)");
        else if (close == std::string_view::npos)
            fault("an unclosed \"" + written + "\"");
        else
            fault("\"" + written + "\" is not an item this text can fill (index, alignment up to " +
                  std::to_string(kMaxAlignment) + ", a standard numeric format)");
        r.text += written;
        i = last;
    }
    return r;
}

}  // namespace Extensions::Notifications

#pragma once

// Reading content JSON without trusting it: files are parsed so that no fault
// of the text escapes as a library exception, and numbers are taken into C++
// types only when they fit, so hostile data is a ContentError, never an abort
// or a wrapped value.

#include "engine/core/ContentError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

using Json = nlohmann::json;

// What kind of value this is, for messages ("a string", "a whole number").
std::string JsonKindName(const Json& j);

// Parses the text of a content file. Any fault of the text, a number beyond
// the range of a double among them, throws ContentError naming the file.
Json ParseContentJson(const std::string& text, const std::string& file);
// Reads and parses a content file; throws ContentError naming it.
Json ReadContentFile(const std::filesystem::path& path);
// The whole file as it is (binary content); unreadable as ReadContentFile says.
std::string ReadContentBytes(const std::filesystem::path& path);

// Runs a reader over parsed content. An exception of the JSON library that
// the reader let through (a look-up of the wrong kind, say) becomes a
// ContentError naming the file, so bad content never ends the program.
template <class F>
decltype(auto) GuardContentJson(const std::string& file, F&& read) {
    try {
        return std::forward<F>(read)();
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file + ": " + e.what());
    }
}

namespace detail {
std::string NumberText(const Json& j);
std::string FloatText(double value);
}  // namespace detail

// Takes a JSON number into T only when it fits: a whole number for an
// integer type, within the type's range (or [low, high] when given), and a
// finite number within the range of a float for a float. On failure `out` is
// left alone and `error` says why ("must be a whole number from 0 to 31, got
// 40", "must fit a float, got 1e+39").
template <class T>
bool ReadJsonNumber(const Json& j, T& out, std::string& error, T low = std::numeric_limits<T>::lowest(),
                    T high = std::numeric_limits<T>::max()) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "a number type");
    if constexpr (std::is_integral_v<T>) {
        auto outOfRange = [&] {
            error = "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", got " +
                    detail::NumberText(j);
            return false;
        };
        auto within = [&](auto v) { return std::cmp_greater_equal(v, low) && std::cmp_less_equal(v, high); };
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (!within(v)) return outOfRange();
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            if (!within(v)) return outOfRange();
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (!std::isfinite(d) || d != std::trunc(d)) {
                error = "expected a whole number, got " + detail::NumberText(j);
                return false;
            }
            // Within the type first, by powers of two that a double holds
            // exactly; only then is the cast defined.
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double floor = std::is_signed_v<T> ? -limit : 0.0;
            if (d < floor || d >= limit) return outOfRange();
            T v = static_cast<T>(d);
            if (!within(v)) return outOfRange();
            out = v;
            return true;
        }
        error = "expected a whole number, got " + JsonKindName(j);
        return false;
    } else {
        if (!j.is_number()) {
            error = "expected a number, got " + JsonKindName(j);
            return false;
        }
        double d = j.get<double>();
        if (!std::isfinite(d)) {
            error = "must be a finite number";
            return false;
        }
        if (d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
            d > static_cast<double>(std::numeric_limits<T>::max())) {
            error = "must fit a float, got " + detail::NumberText(j);
            return false;
        }
        if (d < static_cast<double>(low) || d > static_cast<double>(high)) {
            if (high == std::numeric_limits<T>::max())
                error = "must be a number of at least " + detail::FloatText(static_cast<double>(low));
            else if (low == std::numeric_limits<T>::lowest())
                error = "must be a number of at most " + detail::FloatText(static_cast<double>(high));
            else
                error = "must be a number from " + detail::FloatText(static_cast<double>(low)) + " to " +
                        detail::FloatText(static_cast<double>(high));
            error += ", got " + detail::NumberText(j);
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
}

}  // namespace engine

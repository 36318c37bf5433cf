#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Names of an enumeration's values, for scene data and log lines: the one
// name function of every enumeration. Specialise with ENGINE_ENUM_NAMES at
// global scope, in the header that declares the enumeration.
template <class E>
struct EnumTable {
    static constexpr bool defined = false;
};

// The name of a value, or its number when the value has no name (a
// combination of flags, or a number read from outside).
template <class E>
std::string EnumName(E value) {
    if constexpr (EnumTable<E>::defined) {
        for (const auto& [v, n] : EnumTable<E>::Entries())
            if (v == value) return n;
    }
    return std::to_string(static_cast<int>(value));
}

// An enumeration of bit flags (ENGINE_ENUM_FLAGS at global scope, beside its
// names): scene data may give any combination of its named values as a number.
template <class E>
struct EnumFlags : std::false_type {};

}  // namespace engine

#define ENGINE_ENUM_FLAGS(E) \
    template <>              \
    struct engine::EnumFlags<E> : std::true_type {};

#define ENGINE_ENUM_NAMES(E, ...)                                                     \
    template <>                                                                       \
    struct engine::EnumTable<E> {                                                     \
        static constexpr bool defined = true;                                         \
        static const std::vector<std::pair<E, const char*>>& Entries() {              \
            static const std::vector<std::pair<E, const char*>> entries{__VA_ARGS__}; \
            return entries;                                                           \
        }                                                                             \
    };

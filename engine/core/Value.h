#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <type_traits>
#include <variant>

namespace engine {

// The one argument a handler called by name can take: none, a bool, an int
// (enumerations travel as their int), a float, a string or an object.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class ValueKind : int { None = 0, Bool, Int, Float, String, Object };

const char* ValueKindName(ValueKind kind);
ValueKind KindOf(const Value& v);

// Maps a C++ parameter type to the value kind that carries it.
template <class P>
constexpr ValueKind KindFor() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return ValueKind::Bool;
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) return ValueKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ValueKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ValueKind::String;
    else return ValueKind::Object;
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Wraps a C++ argument into a Value.
template <class P>
Value ToValue(const P& p) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return Value(p);
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) return Value(static_cast<int>(p));
    else if constexpr (std::is_floating_point_v<D>) return Value(static_cast<float>(p));
    else if constexpr (std::is_same_v<D, std::string>) return Value(p);
    else if constexpr (IsRef<D>::value) return Value(Ref<Object>(static_cast<Object*>(p.Get())));
    else if constexpr (std::is_pointer_v<D>) return Value(Ref<Object>(static_cast<Object*>(p)));
    else return Value(Ref<Object>(static_cast<Object*>(const_cast<D*>(&p))));
}

// Unwraps a Value for a parameter of type P; a missing or mismatched value
// gives P's default.
template <class P>
std::remove_cvref_t<P> FromValue(const Value& v) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto b = std::get_if<bool>(&v)) return *b;
        return false;
    } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
        if (auto i = std::get_if<int>(&v)) return static_cast<D>(*i);
        if (auto f = std::get_if<float>(&v)) return static_cast<D>(static_cast<int>(*f));
        return D{};
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto f = std::get_if<float>(&v)) return static_cast<D>(*f);
        if (auto i = std::get_if<int>(&v)) return static_cast<D>(*i);
        return D{};
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto s = std::get_if<std::string>(&v)) return *s;
        return {};
    } else if constexpr (IsRef<D>::value) {
        using T = typename IsRef<D>::Target;
        if (auto r = std::get_if<Ref<Object>>(&v)) return D(dynamic_cast<T*>(r->Get()));
        return D{};
    } else if constexpr (std::is_pointer_v<D>) {
        using T = std::remove_pointer_t<D>;
        if (auto r = std::get_if<Ref<Object>>(&v)) return dynamic_cast<T*>(r->Get());
        return nullptr;
    } else {
        static_assert(sizeof(D) == 0, "unsupported handler parameter type");
    }
}

}  // namespace engine

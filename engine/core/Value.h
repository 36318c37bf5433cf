#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <type_traits>
#include <variant>

namespace engine {

// The one argument a handler called by name can take: none, a bool, an int
// (enumerations travel as their int), a float, a string, an object (a game
// object or a component), or a vector of two or three floats.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, glm::vec2, glm::vec3>;

// In the order of Value's alternatives.
enum class ValueKind : int { None = 0, Bool, Int, Float, String, Object, Vector2, Vector3 };

inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

// Maps a C++ parameter type to the value kind that carries it.
template <class P>
constexpr ValueKind KindFor() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return ValueKind::Bool;
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) return ValueKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ValueKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ValueKind::String;
    else if constexpr (std::is_same_v<D, glm::vec2>) return ValueKind::Vector2;
    else if constexpr (std::is_same_v<D, glm::vec3>) return ValueKind::Vector3;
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
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, glm::vec2> || std::is_same_v<D, glm::vec3>)
        return Value(p);
    else if constexpr (IsRef<D>::value) return Value(Ref<Object>(static_cast<Object*>(p.Get())));
    else if constexpr (std::is_pointer_v<D>) return Value(Ref<Object>(static_cast<Object*>(p)));
    else return Value(Ref<Object>(static_cast<Object*>(const_cast<D*>(&p))));
}

// Unwraps a Value for a parameter of type P; a missing or mismatched value
// gives P's default. Objects arrive as they were sent: handlers called by
// name convert them to the game object or component they take first
// (ConvertObjectArg).
template <class P>
std::remove_cvref_t<P> FromValue(const Value& v) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto b = std::get_if<bool>(&v)) return *b;
        return false;
    } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
        if (auto i = std::get_if<int>(&v)) return static_cast<D>(*i);
        // A float outside the int range (or not a number) cannot be cast: it gives the default.
        if (auto f = std::get_if<float>(&v); f && *f > -2147483648.0f && *f < 2147483648.0f)
            return static_cast<D>(static_cast<int>(*f));
        return D{};
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto f = std::get_if<float>(&v)) return static_cast<D>(*f);
        if (auto i = std::get_if<int>(&v)) return static_cast<D>(*i);
        return D{};
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, glm::vec2> ||
                         std::is_same_v<D, glm::vec3>) {
        if (auto s = std::get_if<D>(&v)) return *s;
        return D{};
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

ENGINE_ENUM_NAMES(engine::ValueKind, {engine::ValueKind::None, "none"}, {engine::ValueKind::Bool, "bool"},
                  {engine::ValueKind::Int, "int"}, {engine::ValueKind::Float, "float"},
                  {engine::ValueKind::String, "string"}, {engine::ValueKind::Object, "object"},
                  {engine::ValueKind::Vector2, "vector2"}, {engine::ValueKind::Vector3, "vector3"})

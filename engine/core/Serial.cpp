/*
 * Writes floats to JSON and reads numbers, vectors, quaternions and object references back from
 * it. Readers report bad input through the context's Fail and return false or null, and ReadVec
 * adds which element or member was at fault as the error passes up. Reference reading checks only
 * the shape of the JSON and leaves the lookup to the context; the plain context refuses
 * references, templates and assets alike.
 */
#include "engine/core/Serial.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

Object* PlainReadContext::ResolveRef(const std::string&, const std::string&, const ClassInfo*) {
    Fail("references are not allowed here");
    return nullptr;
}
Object* PlainReadContext::ResolveTemplate(const std::string&, const ClassInfo*) {
    Fail("templates are not allowed here");
    return nullptr;
}
std::shared_ptr<Asset> PlainReadContext::ResolveAsset(const std::string&) {
    Fail("assets are not allowed here");
    return nullptr;
}

namespace detail {

// Gives a null JSON value after failing on NaN or infinity. Whole numbers below 1e15 in size
// become integers, so 3.0 is written as 3 and -0.0 loses its sign; the bound also keeps the cast
// inside the range of long long.
OrderedJson SaveFloat(double value, bool isFloat, WriteContext& ctx) {
    if (!std::isfinite(value)) {
        ctx.Fail("the number " + std::to_string(value) + " is not finite and cannot be written");
        return OrderedJson();
    }
    // Whole numbers without the ".0": the readers take them for floats too.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return OrderedJson(static_cast<long long>(value));
    if (!isFloat) return OrderedJson(value);
    // The float's shortest text read as a double prints as that same text, and
    // reads back as the same float.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, static_cast<float>(value));
    if (ec != std::errc()) return OrderedJson(value);
    *end = '\0';
    // Widening 0.1f directly would print 0.10000000149011612; going through its shortest text
    // gives 0.1.
    return OrderedJson(std::strtod(text, nullptr));
}

OrderedJson SaveFloats(const float* values, int n, WriteContext& ctx) {
    OrderedJson a = OrderedJson::array();
    for (int i = 0; i < n; ++i) a.push_back(SaveFloat(values[i], true, ctx));
    return a;
}

bool ReadFloat(const Json& j, float& out, ReadContext& ctx) {
    std::string error;
    if (!ReadJsonNumber(j, out, error)) {
        ctx.Fail(error);
        return false;
    }
    return true;
}

// An array must hold exactly n numbers, but an object may leave members out, and those keep what
// the caller put in `out`: {"y": 2} over (1, 1, 1) gives (1, 2, 1). Unknown members are ignored.
// After a failure, elements read earlier have already been overwritten.
bool ReadVec(const Json& j, float* out, int n, const char* const* names, ReadContext& ctx) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) {
            ctx.Fail("expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size()));
            return false;
        }
        for (int i = 0; i < n; ++i)
            if (!ReadFloat(j[static_cast<std::size_t>(i)], out[i], ctx)) {
                ctx.AddContext("element " + std::to_string(i));
                return false;
            }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it != j.end() && !ReadFloat(*it, out[i], ctx)) {
                ctx.AddContext(std::string("member \"") + names[i] + "\"");
                return false;
            }
        }
        return true;
    }
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers, got " + JsonKindName(j));
    return false;
}

Object* ReadObjectRef(const Json& j, const ClassInfo* wanted, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("expected {\"ref\": \"id\"} or {\"asset\": \"name\"}, got " + JsonKindName(j));
        return nullptr;
    }
    // With both keys present "asset" wins, and "ref" and "component" are not looked at.
    if (auto a = j.find("asset"); a != j.end()) {
        if (!a->is_string()) {
            ctx.Fail("\"asset\" must be a name");
            return nullptr;
        }
        return ctx.ResolveTemplate(a->get<std::string>(), wanted);
    }
    auto r = j.find("ref");
    if (r == j.end() || !r->is_string()) {
        ctx.Fail("expected {\"ref\": \"id\"}");
        return nullptr;
    }
    std::string component;
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) {
            ctx.Fail("\"component\" must be a type name");
            return nullptr;
        }
        component = c->get<std::string>();
    }
    return ctx.ResolveRef(r->get<std::string>(), component, wanted);
}

}  // namespace detail

bool ReadQuaternion(const Json& j, glm::quat& out, ReadContext& ctx) {
    if (j.is_object() && j.contains("euler")) {
        glm::vec3 e(0.0f);
        static const char* const names[] = {"x", "y", "z"};
        if (!detail::ReadVec(j["euler"], &e.x, 3, names, ctx)) return false;
        out = Quat::Euler(e);
        return true;
    }
    // Starts as the identity, so members left out of an object have a sensible value: {"y": 1}
    // reads as (0, 1, 0, 1) and normalizes to y and w of about 0.7071.
    float v[4] = {0, 0, 0, 1};
    static const char* const names[] = {"x", "y", "z", "w"};
    if (!detail::ReadVec(j, v, 4, names, ctx)) return false;
    // The length in doubles: squares of members near the float limit overflow a float.
    double len = 0.0;
    for (float c : v) len += static_cast<double>(c) * static_cast<double>(c);
    len = std::sqrt(len);
    // A length too small to divide by gives the identity instead of an error. The negated test
    // catches NaN too.
    if (!(len > 1e-6) || !std::isfinite(len)) {
        out = glm::quat(1, 0, 0, 0);
        return true;
    }
    // glm's constructor takes w first, while v holds x, y, z, w.
    out = glm::quat(static_cast<float>(v[3] / len), static_cast<float>(v[0] / len), static_cast<float>(v[1] / len),
                    static_cast<float>(v[2] / len));
    return true;
}

}  // namespace engine

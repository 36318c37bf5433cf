#include "engine/core/Serial.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

#include <cmath>

namespace engine {

std::string JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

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

bool ReadFloat(const Json& j, float& out, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Fail("expected a number, got " + JsonKindName(j));
        return false;
    }
    out = static_cast<float>(j.get<double>());
    return true;
}

bool ReadVec(const Json& j, float* out, int n, const char* const* names, ReadContext& ctx) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) {
            ctx.Fail("expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size()));
            return false;
        }
        for (int i = 0; i < n; ++i)
            if (!ReadFloat(j[static_cast<std::size_t>(i)], out[i], ctx)) return false;
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it != j.end() && !ReadFloat(*it, out[i], ctx)) return false;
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
    float v[4] = {0, 0, 0, 1};
    static const char* const names[] = {"x", "y", "z", "w"};
    if (!detail::ReadVec(j, v, 4, names, ctx)) return false;
    glm::quat q(v[3], v[0], v[1], v[2]);
    float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    out = len > 1e-6f ? q / len : glm::quat(1, 0, 0, 0);
    return true;
}

}  // namespace engine

#pragma once

#include "engine/core/Asset.h"
#include "engine/core/ContentJson.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;
class ClassInfo;
struct HandlerInfo;

using OrderedJson = nlohmann::ordered_json;

namespace detail {
// Whether a number read from data is a value of the enumeration: one of its
// named values, or for flags any combination of them.
template <class E>
bool IsEnumValue(std::underlying_type_t<E> n) {
    using U = std::underlying_type_t<E>;
    U all = 0;
    for (const auto& entry : EnumTable<E>::Entries()) {
        if (static_cast<U>(entry.first) == n) return true;
        all = static_cast<U>(all | static_cast<U>(entry.first));
    }
    if constexpr (EnumFlags<E>::value) return n >= 0 && (n & ~all) == 0;
    return false;
}
template <class E>
std::string EnumValueList() {
    std::string out;
    for (const auto& [v, n] : EnumTable<E>::Entries())
        out += (out.empty() ? "" : ", ") + std::string(n) + " = " + std::to_string(static_cast<long long>(v));
    return out;
}
}  // namespace detail

// The first fault of a read or a write, with where it happened put in front
// of it ("member \"x\": element 2: ...").
class FaultTrail {
public:
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(const std::string& message) {
        if (error_.empty()) error_ = message;
    }
    void AddContext(const std::string& where) {
        if (!error_.empty()) error_ = where + ": " + error_;
    }
    void ClearError() { error_.clear(); }

private:
    std::string error_;
};

// What reading scene data needs from the loader: references resolved by the
// ids of the file being read, assets and templates by name, and the first
// fault with where it happened.
class ReadContext : public FaultTrail {
public:
    virtual ~ReadContext() = default;
    // The object with this id in the file; when `wanted` is a component class,
    // that component on it (the first of the class, or of the named type).
    virtual Object* ResolveRef(const std::string& id, const std::string& componentType, const ClassInfo* wanted) = 0;
    // A template's root object, or its component of the wanted class.
    virtual Object* ResolveTemplate(const std::string& name, const ClassInfo* wanted) = 0;
    virtual std::shared_ptr<Asset> ResolveAsset(const std::string& name) = 0;
    // Whether unknown members of records are faults (scene data) or ignored
    // (records read from outside text).
    virtual bool Strict() const { return true; }
};

// A context for plain records: no references, no assets, unknown members ignored.
class PlainReadContext : public ReadContext {
public:
    Object* ResolveRef(const std::string&, const std::string&, const ClassInfo*) override;
    Object* ResolveTemplate(const std::string&, const ClassInfo*) override;
    std::shared_ptr<Asset> ResolveAsset(const std::string&) override;
    bool Strict() const override { return false; }
};

// Asset data read as strictly as scene data: a misspelt member is a fault,
// not a default.
class StrictReadContext final : public PlainReadContext {
public:
    bool Strict() const override { return true; }
};

// Maps originals to their copies while an object tree is cloned.
class RemapContext {
public:
    virtual ~RemapContext() = default;
    virtual Object* Map(Object* original) const = 0;  // the copy, or the original when outside the tree
};

// What writing scene data back needs from the scene writer: how a reference
// or an asset is named in the file, and the first fault with where it
// happened. The form written is the one the loader reads.
class WriteContext : public FaultTrail {
public:
    virtual ~WriteContext() = default;
    // {"ref": "id"}, {"ref": "id", "component": "Type"}, {"asset": "Template"}
    // or null for none; a target the file cannot name is a fault.
    virtual OrderedJson RefTo(const Object* target) = 0;
    // {"asset": "name"}; an asset the catalogue does not hold is a fault.
    virtual OrderedJson AssetRef(const Asset& asset) = 0;
};

namespace detail {
// A float as the shortest decimal that reads back as the same float; a value
// that is not finite cannot be written (JSON has no such number).
OrderedJson SaveFloat(double value, bool isFloat, WriteContext& ctx);
OrderedJson SaveFloats(const float* values, int n, WriteContext& ctx);
}  // namespace detail

template <class T>
struct Serial;  // Read(json, T&, ReadContext&), Remap(T&, RemapContext&), Write(const T&) -> OrderedJson,
                // optionally Save(const T&, WriteContext&) -> OrderedJson (scene data; Write when absent)

// Writes a value in the scene-data form its reader takes.
template <class T>
OrderedJson SaveValue(const T& value, WriteContext& ctx) {
    if constexpr (requires { Serial<T>::Save(value, ctx); }) {
        return Serial<T>::Save(value, ctx);
    } else if constexpr (requires { Serial<T>::Write(value); }) {
        return Serial<T>::Write(value);
    } else {
        ctx.Fail("a field of this type cannot be written as scene data");
        return OrderedJson();
    }
}

// ---- records: types with `template <class V> void Visit(V& v) { v("name", member); ... }` ----
struct VisitProbe {
    template <class M>
    void operator()(const char*, M&) {}
};
template <class T>
concept Record = requires(T& t, VisitProbe& p) { t.Visit(p); };

template <class T>
concept Enum = std::is_enum_v<T>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSharedAsset : std::false_type {};
template <class T>
struct IsSharedAsset<std::shared_ptr<T>> : std::is_base_of<Asset, T> {};

namespace detail {
bool ReadFloat(const Json& j, float& out, ReadContext& ctx);
bool ReadVec(const Json& j, float* out, int n, const char* const* names, ReadContext& ctx);
Object* ReadObjectRef(const Json& j, const ClassInfo* wanted, ReadContext& ctx);
}  // namespace detail

// Class info of T when T is a component class, null for GameObject/Object.
template <class T>
const ClassInfo* WantedClass() {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) return &T::StaticClass();
    else return nullptr;
}

template <class T>
struct Serial {
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return ctx.Fail("expected true or false, got " + JsonKindName(j)), false;
            out = j.get<bool>();
            return true;
        } else if constexpr (Enum<T>) {
            // Without its names an enumeration cannot tell its values from others.
            static_assert(EnumTable<T>::defined, "an enumeration read from data needs ENGINE_ENUM_NAMES");
            if (j.is_number()) {
                std::underlying_type_t<T> n{};
                std::string error;
                if (!ReadJsonNumber(j, n, error)) return ctx.Fail(error), false;
                if (!detail::IsEnumValue<T>(n))
                    return ctx.Fail(std::to_string(static_cast<long long>(n)) + " is not a value of the enumeration (" +
                                    detail::EnumValueList<T>() + (EnumFlags<T>::value ? ", or a combination" : "") + ")"),
                           false;
                out = static_cast<T>(n);
                return true;
            }
            if (j.is_string()) {
                auto s = j.get<std::string>();
                for (const auto& [v, n] : EnumTable<T>::Entries())
                    if (s == n) {
                        out = v;
                        return true;
                    }
                return ctx.Fail("unknown value \"" + s + "\""), false;
            }
            return ctx.Fail("expected an enumeration value, got " + JsonKindName(j)), false;
        } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
            std::string error;
            if (!ReadJsonNumber(j, out, error)) return ctx.Fail(error), false;
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return ctx.Fail("expected a string, got " + JsonKindName(j)), false;
            out = j.get<std::string>();
            return true;
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
            static const char* const names[] = {"x", "y"};
            return detail::ReadVec(j, &out.x, 2, names, ctx);
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            static const char* const names[] = {"x", "y", "z"};
            return detail::ReadVec(j, &out.x, 3, names, ctx);
        } else if constexpr (std::is_same_v<T, glm::vec4>) {
            static const char* const names[] = {"x", "y", "z", "w"};
            return detail::ReadVec(j, &out.x, 4, names, ctx);
        } else if constexpr (std::is_same_v<T, glm::quat>) {
            return ReadQuat(j, out, ctx);
        } else if constexpr (IsVector<T>::value) {
            using E = typename T::value_type;
            if (!j.is_array()) return ctx.Fail("expected an array, got " + JsonKindName(j)), false;
            T result;
            result.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                E e{};
                if (!Serial<E>::Read(j[i], e, ctx)) return ctx.AddContext("element " + std::to_string(i)), false;
                result.push_back(std::move(e));
            }
            out = std::move(result);
            return true;
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (j.is_null()) {
                out = T{};
                return true;
            }
            Object* o = detail::ReadObjectRef(j, WantedClass<Target>(), ctx);
            if (ctx.Failed()) return false;
            Target* typed = dynamic_cast<Target*>(o);
            if (o && !typed) return ctx.Fail("the reference names an object of another type"), false;
            out = T(typed);
            return true;
        } else if constexpr (IsSharedAsset<T>::value) {
            using A = typename T::element_type;
            if (j.is_null()) {
                out = nullptr;
                return true;
            }
            if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
                return ctx.Fail("expected {\"asset\": \"name\"}, got " + JsonKindName(j)), false;
            auto name = j["asset"].get<std::string>();
            auto asset = ctx.ResolveAsset(name);
            if (!asset) return ctx.Fail("no asset named \"" + name + "\""), false;
            auto typed = std::dynamic_pointer_cast<A>(asset);
            if (!typed) return ctx.Fail("asset \"" + name + "\" is of another kind"), false;
            out = std::move(typed);
            return true;
        } else if constexpr (Record<T>) {
            if (!j.is_object()) return ctx.Fail("expected an object, got " + JsonKindName(j)), false;
            RecordReader reader{j, ctx};
            out.Visit(reader);
            if (ctx.Failed()) return false;
            if (ctx.Strict() && reader.matched != j.size()) {
                for (auto it = j.begin(); it != j.end(); ++it) {
                    ProbeName probe{it.key()};
                    out.Visit(probe);
                    if (!probe.found) return ctx.Fail("unknown member \"" + it.key() + "\""), false;
                }
            }
            return true;
        } else {
            static_assert(sizeof(T) == 0, "this type cannot be read from scene data");
        }
    }

    static void Remap(T& value, RemapContext& ctx) {
        if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (Object* o = value.Get()) value = T(static_cast<Target*>(dynamic_cast<Target*>(ctx.Map(o))));
        } else if constexpr (IsVector<T>::value) {
            for (auto& e : value) Serial<typename T::value_type>::Remap(e, ctx);
        } else if constexpr (Record<T>) {
            RecordRemapper r{ctx};
            value.Visit(r);
        }
    }

    static OrderedJson Write(const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) return OrderedJson(value);
        else if constexpr (Enum<T>) return OrderedJson(static_cast<int>(value));
        else if constexpr (std::is_integral_v<T>) return OrderedJson(value);
        else if constexpr (std::is_floating_point_v<T>) return OrderedJson(static_cast<double>(value));
        else if constexpr (std::is_same_v<T, glm::vec2>) return OrderedJson{{"x", double(value.x)}, {"y", double(value.y)}};
        else if constexpr (std::is_same_v<T, glm::vec3>)
            return OrderedJson{{"x", double(value.x)}, {"y", double(value.y)}, {"z", double(value.z)}};
        else if constexpr (std::is_same_v<T, glm::quat>)
            return OrderedJson{{"x", double(value.x)}, {"y", double(value.y)}, {"z", double(value.z)}, {"w", double(value.w)}};
        else if constexpr (IsVector<T>::value) {
            OrderedJson a = OrderedJson::array();
            for (const auto& e : value) a.push_back(Serial<typename T::value_type>::Write(e));
            return a;
        } else if constexpr (Record<T>) {
            OrderedJson o = OrderedJson::object();
            RecordWriter w{o};
            const_cast<T&>(value).Visit(w);
            return o;
        } else {
            return OrderedJson();
        }
    }

    static OrderedJson Save(const T& value, WriteContext& ctx) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) return OrderedJson(value);
        else if constexpr (Enum<T>) {
            // By name where the value has one: readable, and safe when numbers are renumbered.
            for (const auto& [v, n] : EnumTable<T>::Entries())
                if (v == value) return OrderedJson(std::string(n));
            return OrderedJson(static_cast<long long>(value));
        } else if constexpr (std::is_integral_v<T>) return OrderedJson(value);
        else if constexpr (std::is_floating_point_v<T>)
            return detail::SaveFloat(static_cast<double>(value), std::is_same_v<T, float>, ctx);
        else if constexpr (std::is_same_v<T, glm::vec2>) return detail::SaveFloats(&value.x, 2, ctx);
        else if constexpr (std::is_same_v<T, glm::vec3>) return detail::SaveFloats(&value.x, 3, ctx);
        else if constexpr (std::is_same_v<T, glm::vec4>) return detail::SaveFloats(&value.x, 4, ctx);
        else if constexpr (std::is_same_v<T, glm::quat>) {
            const float xyzw[4] = {value.x, value.y, value.z, value.w};
            return detail::SaveFloats(xyzw, 4, ctx);
        } else if constexpr (IsVector<T>::value) {
            OrderedJson a = OrderedJson::array();
            for (std::size_t i = 0; i < value.size() && !ctx.Failed(); ++i) {
                a.push_back(SaveValue(value[i], ctx));
                if (ctx.Failed()) ctx.AddContext("element " + std::to_string(i));
            }
            return a;
        } else if constexpr (IsRef<T>::value) {
            return ctx.RefTo(value.Get());
        } else if constexpr (IsSharedAsset<T>::value) {
            if (!value) return OrderedJson();
            return ctx.AssetRef(*value);
        } else if constexpr (Record<T>) {
            OrderedJson o = OrderedJson::object();
            RecordSaver w{o, ctx};
            const_cast<T&>(value).Visit(w);
            return o;
        } else {
            static_assert(sizeof(T) == 0, "this type cannot be written as scene data");
        }
    }

private:
    static bool ReadQuat(const Json& j, glm::quat& out, ReadContext& ctx);

    struct RecordSaver {
        OrderedJson& o;
        WriteContext& ctx;
        template <class M>
        void operator()(const char* name, M& member) {
            if (ctx.Failed()) return;
            o[name] = SaveValue(member, ctx);
            if (ctx.Failed()) ctx.AddContext(std::string("member \"") + name + "\"");
        }
    };

    struct RecordReader {
        const Json& j;
        ReadContext& ctx;
        std::size_t matched = 0;
        template <class M>
        void operator()(const char* name, M& member) {
            if (ctx.Failed()) return;
            auto it = j.find(name);
            if (it == j.end()) return;  // missing members keep their defaults
            ++matched;
            if (!Serial<M>::Read(*it, member, ctx)) ctx.AddContext(std::string("member \"") + name + "\"");
        }
    };
    struct ProbeName {
        const std::string& name;
        bool found = false;
        template <class M>
        void operator()(const char* n, M&) {
            if (name == n) found = true;
        }
    };
    struct RecordRemapper {
        RemapContext& ctx;
        template <class M>
        void operator()(const char*, M& member) {
            Serial<M>::Remap(member, ctx);
        }
    };
    struct RecordWriter {
        OrderedJson& o;
        template <class M>
        void operator()(const char* name, M& member) {
            o[name] = Serial<M>::Write(member);
        }
    };
};

bool ReadQuaternion(const Json& j, glm::quat& out, ReadContext& ctx);

template <class T>
bool Serial<T>::ReadQuat(const Json& j, glm::quat& out, ReadContext& ctx) {
    return ReadQuaternion(j, out, ctx);
}

// Reads a record strictly (StrictReadContext); false, with the reason in `error`, on a fault.
template <class T>
bool ReadStrict(const Json& j, T& out, std::string& error) {
    StrictReadContext ctx;
    if (Serial<T>::Read(j, out, ctx)) return true;
    error = ctx.Error();
    return false;
}

}  // namespace engine

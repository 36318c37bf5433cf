/*
 * Turns the JSON bindings of an event into calls with a resolved target and handler, and writes
 * such calls back. Reading goes in a fixed order: the target is found first, its class gives the
 * handler for the method name, and the handler's parameter kind decides how the argument is read
 * or checked. Faults collect in the context, with the binding's place added on the way out.
 * FindHandlerOn serves as the name lookup for both components and game objects.
 */
#include "engine/core/BindableEvent.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// Null for an unknown method, a null target or any other type of object. ReadPersistentCalls
// stores the returned pointer in the call, so the HandlerInfo has to outlive it.
const HandlerInfo* FindHandlerOn(Object* target, const std::string& method) {
    if (auto c = dynamic_cast<Component*>(target)) return c->GetClass().FindHandler(method);
    if (dynamic_cast<GameObject*>(target)) return GameObject::FindOwnHandler(method);
    return nullptr;
}

namespace {

std::string TypeNameOf(const Object* o) {
    if (auto c = dynamic_cast<const Component*>(o)) return c->GetClass().Name();
    return "GameObject";
}

// Words the expected type for an error: the game object flag comes first, then the component
// class, and "object" when neither is set.
std::string WantedName(const ObjectParam& want) {
    if (want.gameObject) return "GameObject";
    return want.component ? want.component->Name() : "object";
}

// A fixed argument of the kind the handler takes, read with the field
// readers so that it meets the same checks as a serialized field.
template <class T>
bool ReadFixed(const Json& a, Value& out, ReadContext& ctx) {
    // Read into a local first, so `out` changes only on success. T also picks which alternative
    // `out` then holds.
    T v{};
    if (!Serial<T>::Read(a, v, ctx)) return false;
    out = v;
    return true;
}

bool ReadFixedArg(const Json& a, const HandlerInfo& h, Value& out, ReadContext& ctx) {
    switch (h.param) {
        case ValueKind::None:
            // A fixed argument for a handler that takes none is an error, not ignored.
            ctx.Fail("handler \"" + h.name + "\" takes no argument");
            return false;
        case ValueKind::Bool:
            return ReadFixed<bool>(a, out, ctx);
        case ValueKind::Int:
            return ReadFixed<int>(a, out, ctx);
        case ValueKind::Float:
            return ReadFixed<float>(a, out, ctx);
        case ValueKind::String:
            return ReadFixed<std::string>(a, out, ctx);
        case ValueKind::Vector2:
            return ReadFixed<glm::vec2>(a, out, ctx);
        case ValueKind::Vector3:
            return ReadFixed<glm::vec3>(a, out, ctx);
        case ValueKind::Object: {
            // An explicit null is a valid argument, passed as an empty reference.
            if (a.is_null()) {
                out = Ref<Object>();
                return true;
            }
            // Resolved as written, then converted: a component named for a
            // handler taking an object gives its object, and so on.
            Object* o = detail::ReadObjectRef(a, nullptr, ctx);
            // A null `o` alone does not prove a fault, so the context is asked.
            if (ctx.Failed()) return false;
            Object* converted = ConvertObjectArg(o, h.object);
            // Only an object that was found but cannot be converted is refused; a null one goes
            // through as an empty reference.
            if (o && !converted) {
                ctx.Fail("handler \"" + h.name + "\" takes a " + WantedName(h.object) + " and " + o->DescribeForLog() +
                         " has none");
                return false;
            }
            out = Ref<Object>(converted);
            return true;
        }
    }
    ctx.Fail("handler \"" + h.name + "\" takes an argument of an unknown kind");
    return false;
}

}  // namespace

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, ValueKind eventArg, ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.Fail("expected an array of bindings, got " + JsonKindName(j));
        return false;
    }
    // All or nothing: calls gather here, and `out` is replaced only once every binding has been
    // read.
    std::vector<PersistentCall> calls;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        // Names the binding in front of the fault: its place, and its handler once known.
        std::string where = "binding " + std::to_string(i);
        // Captures `where` by reference, so faults found after the method is known read like:
        // binding 0 ("Play"). Use this one when the context already holds the fault, and `fail`
        // below to record a new one.
        auto failed = [&] {
            ctx.AddContext(where);
            return false;
        };
        auto fail = [&](const std::string& m) {
            ctx.Fail(m);
            return failed();
        };
        if (!b.is_object()) return fail("expected {\"target\": ..., \"method\": ...}");
        auto t = b.find("target");
        auto m = b.find("method");
        if (t == b.end() || m == b.end() || !m->is_string()) return fail("a binding needs \"target\" and \"method\"");
        PersistentCall call;
        call.method = m->get<std::string>();
        where += " (\"" + call.method + "\")";
        Object* target = detail::ReadObjectRef(*t, nullptr, ctx);
        // Checked before the null test, so that the reader's own fault is not followed by a vaguer
        // one about a missing target.
        if (ctx.Failed()) return failed();
        if (!target) return fail("the binding's target is missing");
        call.target = Ref<Object>(target);
        call.handler = FindHandlerOn(target, call.method);
        if (!call.handler) return fail("unknown handler \"" + call.method + "\" on " + TypeNameOf(target));
        // The kind the handler takes decides the rest. A fixed "arg" is read as that kind,
        // whatever the event passes. Without one, the handler must take nothing or exactly the
        // event's kind: a Float handler on an event passing None is refused.
        ValueKind want = call.handler->param;
        if (auto a = b.find("arg"); a != b.end()) {
            call.hasFixedArg = true;
            if (!ReadFixedArg(*a, *call.handler, call.fixedArg, ctx)) {
                // For a handler without a parameter the fault already says that no argument is
                // taken, so naming "arg" is left out.
                if (want != ValueKind::None) ctx.AddContext("\"arg\"");
                return failed();
            }
        } else if (want != ValueKind::None && want != eventArg) {
            return fail("handler \"" + call.method + "\" takes " + EnumName(want) + " but the event passes " +
                        EnumName(eventArg) + "; give a fixed \"arg\"");
        }
        calls.push_back(std::move(call));
    }
    out = std::move(calls);
    return true;
}

OrderedJson SavePersistentCalls(const std::vector<PersistentCall>& calls, WriteContext& ctx) {
    OrderedJson out = OrderedJson::array();
    // Stops after the first binding that fails, which leaves the array incomplete; the caller has
    // to check the context before using it.
    for (std::size_t i = 0; i < calls.size() && !ctx.Failed(); ++i) {
        const PersistentCall& c = calls[i];
        Object* target = c.target.Get();
        // Calls whose target is gone are dropped, so later bindings may get a lower place in the
        // output than `i`.
        if (!target) continue;
        OrderedJson b = OrderedJson::object();
        b["target"] = ctx.RefTo(target);
        b["method"] = c.method;
        if (c.hasFixedArg) {
            b["arg"] = std::visit(
                [&](const auto& v) -> OrderedJson {
                    using V = std::decay_t<decltype(v)>;
                    // An empty fixed argument has no value to save and is written as JSON null.
                    if constexpr (std::is_same_v<V, std::monostate>) return OrderedJson();
                    else return SaveValue(v, ctx);
                },
                c.fixedArg);
        }
        // The context names the place in `calls`, which can differ from the place in the written
        // array.
        if (ctx.Failed()) ctx.AddContext("binding " + std::to_string(i) + " (\"" + c.method + "\")");
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace engine

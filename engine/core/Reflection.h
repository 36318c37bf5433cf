#pragma once

#include "engine/core/Serial.h"
#include "engine/core/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// Which per-frame callbacks a class overrides; the world keeps a component in
// a callback's list only when its class has that callback, so objects without
// per-frame work cost nothing per frame.
struct HookFlags {
    bool start = false;
    bool update = false;
    bool lateUpdate = false;
    bool fixedUpdate = false;
    // The contact callbacks likewise: physics queues news, and builds a
    // collision record, only for a component whose class takes them.
    bool triggerEnter = false;
    bool triggerStay = false;
    bool triggerExit = false;
    bool collisionEnter = false;
    bool collisionStay = false;
    bool collisionExit = false;
};

// Classes declared with ENGINE_COMPONENT, whose class table entry is their own
// (a class without the macro would answer with its base's entry).
template <class T>
concept DeclaredComponent = requires { typename T::ThisClass; } && std::is_same_v<typename T::ThisClass, T>;

struct FieldInfo {
    std::string name;
    std::function<bool(Object& target, const Json& value, ReadContext& ctx)> read;
    // Copies the field from one instance to another, remapping references
    // that point inside the cloned tree.
    std::function<void(const Object& from, Object& to, RemapContext& ctx)> copy;
    // Writes the field in the form `read` takes (scene saving).
    std::function<OrderedJson(const Object& from, WriteContext& ctx)> save;
};

// What an object parameter of a handler takes: a game object, a component of
// a class, or (neither set) any object as it comes.
struct ObjectParam {
    bool gameObject = false;
    const ClassInfo* component = nullptr;  // this class or one derived from it
};

// Converts an object argument to what the parameter takes: a component gives
// its game object, a game object its first component of the class, a
// component another component of the same object. None when the object has
// no such component.
Object* ConvertObjectArg(Object* arg, const ObjectParam& want);
Value ConvertObjectArg(const Value& arg, const ObjectParam& want);

// A public member callable by name: from scene bindings, timed invokes,
// messages and animation events.
struct HandlerInfo {
    std::string name;
    ValueKind param = ValueKind::None;
    std::function<void(Object& target, const Value& arg)> call;
    ObjectParam object;  // what an object parameter takes
};

// An authoring command a class offers while its scene is being edited
// ("Create Fence"): run on one component by `lantern edit`, after which the
// scene is saved with whatever the command changed.
struct CommandInfo {
    std::string name;
    std::function<void(Object& target)> run;
};

class ClassInfo {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    ClassInfo(std::string name, const ClassInfo* base, Factory factory, HookFlags hooks)
        : name_(std::move(name)), base_(base), factory_(std::move(factory)), hooks_(hooks) {}

    const std::string& Name() const { return name_; }
    const ClassInfo* Base() const { return base_; }
    const HookFlags& Hooks() const { return hooks_; }
    bool CanCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }

    bool IsA(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->base_)
            if (c == &other) return true;
        return false;
    }

    // Own members first, then the base's (a derived class may shadow).
    const FieldInfo* FindField(std::string_view name) const;
    const HandlerInfo* FindHandler(std::string_view name) const;
    const CommandInfo* FindCommand(std::string_view name) const;
    // Every command of the class chain, own first (for listing them).
    std::vector<const CommandInfo*> Commands() const;
    // Every serialized field of the class chain, base first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    const std::vector<HandlerInfo>& OwnHandlers() const { return handlers_; }

    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
    void AddHandler(HandlerInfo h) { handlers_.push_back(std::move(h)); }
    void AddCommand(CommandInfo c) { commands_.push_back(std::move(c)); }

    // Whether the class gets its callbacks while the world is in edit mode;
    // a class says so itself (a derived class does not inherit it).
    bool RunsInEditMode() const { return runsInEditMode_; }
    void SetRunsInEditMode(bool on) { runsInEditMode_ = on; }

private:
    std::string name_;
    const ClassInfo* base_;
    Factory factory_;
    HookFlags hooks_;
    std::vector<FieldInfo> fields_;
    std::vector<HandlerInfo> handlers_;
    std::vector<CommandInfo> commands_;
    bool runsInEditMode_ = false;
};

// The classes scene data may name, filled from one explicit list per library.
class ClassRegistry {
public:
    static void Register(const ClassInfo& info);
    template <class T>
    static void Register() {
        // Without its own declaration a class would answer with its base's
        // class table entry and register the base a second time.
        static_assert(DeclaredComponent<T>, "declare the class with ENGINE_COMPONENT(Type, Base) before registering it");
        Register(T::StaticClass());
    }
    static const ClassInfo* Find(std::string_view name);
    static std::vector<const ClassInfo*> All();
};

namespace detail {
template <class M>
struct MemberFn;
template <class C, class R>
struct MemberFn<R (C::*)()> {
    using Class = C;
    static constexpr int arity = 0;
    using Param = void;
};
template <class C, class R, class P>
struct MemberFn<R (C::*)(P)> {
    using Class = C;
    static constexpr int arity = 1;
    using Param = P;
};

// The class an object parameter names: T for T*, Ref<T> and T&.
template <class P>
struct ParamTarget {
    using type = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;
};
template <class T>
struct ParamTarget<Ref<T>> {
    using type = std::remove_cv_t<T>;
};
}  // namespace detail

template <class P>
ObjectParam ObjectParamFor() {
    using T = typename detail::ParamTarget<std::remove_cvref_t<P>>::type;
    if constexpr (std::is_same_v<T, GameObject>) {
        return {true, nullptr};
    } else if constexpr (std::is_base_of_v<Component, T>) {
        static_assert(DeclaredComponent<T>, "a handler's component parameter needs a class declared with ENGINE_COMPONENT");
        return {false, &T::StaticClass()};
    } else {
        return {};
    }
}

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A serialized field, read from scene data and copied on instantiation.
    template <class M, class C>
    ClassBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.read = [member](Object& target, const Json& value, ReadContext& ctx) {
            return Serial<M>::Read(value, static_cast<T&>(target).*member, ctx);
        };
        f.copy = [member](const Object& from, Object& to, RemapContext& ctx) {
            M& dst = static_cast<T&>(to).*member;
            dst = static_cast<const T&>(from).*member;
            Serial<M>::Remap(dst, ctx);
        };
        f.save = [member](const Object& from, WriteContext& ctx) {
            return SaveValue(static_cast<const T&>(from).*member, ctx);
        };
        info_.AddField(std::move(f));
        return *this;
    }
    // Bindable events are serialized fields too: their scene bindings.
    template <class M, class C>
    ClassBuilder& Event(const char* name, M C::*member) {
        return Field(name, member);
    }

    // A member function callable by name, with no parameter or one.
    template <class F>
    ClassBuilder& Handler(const char* name, F fn) {
        using Info = detail::MemberFn<F>;
        HandlerInfo h;
        h.name = name;
        if constexpr (Info::arity == 0) {
            h.param = ValueKind::None;
            h.call = [fn](Object& target, const Value&) { (static_cast<T&>(target).*fn)(); };
        } else {
            using P = typename Info::Param;
            h.param = KindFor<P>();
            if constexpr (KindFor<P>() == ValueKind::Object) {
                h.object = ObjectParamFor<P>();
                h.call = [fn, want = h.object](Object& target, const Value& arg) {
                    (static_cast<T&>(target).*fn)(FromValue<P>(ConvertObjectArg(arg, want)));
                };
            } else {
                h.call = [fn](Object& target, const Value& arg) { (static_cast<T&>(target).*fn)(FromValue<P>(arg)); };
            }
        }
        info_.AddHandler(std::move(h));
        return *this;
    }
    // A handler written as a lambda taking the component (and a value).
    ClassBuilder& HandlerFn(const char* name, ValueKind param, std::function<void(T&, const Value&)> fn) {
        HandlerInfo h;
        h.name = name;
        h.param = param;
        h.call = [fn = std::move(fn)](Object& target, const Value& arg) { fn(static_cast<T&>(target), arg); };
        info_.AddHandler(std::move(h));
        return *this;
    }

    // An authoring command: a member function with no parameter, offered
    // under `name` while the scene is being edited.
    template <class R, class C>
    ClassBuilder& Command(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.AddCommand({name, [fn](Object& target) { (static_cast<T&>(target).*fn)(); }});
        return *this;
    }
    // The class gets its lifecycle callbacks in edit mode too.
    ClassBuilder& RunInEditMode() {
        info_.SetRunsInEditMode(true);
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
concept HasOwnBind = requires(ClassBuilder<T>& b) { static_cast<void (*)(ClassBuilder<T>&)>(&T::Bind); };

template <class T, class Base>
const ClassInfo& MakeClassInfo(const char* name, HookFlags hooks) {
    ClassInfo::Factory factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        factory = [] { return std::unique_ptr<Component>(new T()); };
    const ClassInfo* base = nullptr;
    if constexpr (!std::is_same_v<T, Base>) base = &Base::StaticClass();
    auto* info = new ClassInfo(name, base, std::move(factory), hooks);  // lives for the whole run
    if constexpr (HasOwnBind<T>) {
        ClassBuilder<T> builder(*info);
        T::Bind(builder);
    }
    return *info;
}

}  // namespace engine

// Put in the public part of every component class body:
//   class Door : public engine::Component { ENGINE_COMPONENT(Door, engine::Component) ... };
// and, to register fields and handlers, declare and define
//   static void Bind(engine::ClassBuilder<Door>& b);
// Lifecycle callbacks a class overrides must be public or protected.
#define ENGINE_HOOK_OVERRIDDEN(T, Hook) \
    (!std::is_same_v<decltype(&T::Hook), decltype(&::engine::Component::Hook)>)

#define ENGINE_COMPONENT(Type, BaseType)                                                                     \
public:                                                                                                      \
    using Super = BaseType;                                                                                  \
    using ThisClass = Type;                                                                                  \
    static const ::engine::ClassInfo& StaticClass() {                                                       \
        static const ::engine::ClassInfo& info = ::engine::MakeClassInfo<Type, BaseType>(                   \
            #Type, ::engine::HookFlags{ENGINE_HOOK_OVERRIDDEN(Type, Start), ENGINE_HOOK_OVERRIDDEN(Type, Update), \
                                       ENGINE_HOOK_OVERRIDDEN(Type, LateUpdate),                             \
                                       ENGINE_HOOK_OVERRIDDEN(Type, FixedUpdate),                            \
                                       ENGINE_HOOK_OVERRIDDEN(Type, OnTriggerEnter),                         \
                                       ENGINE_HOOK_OVERRIDDEN(Type, OnTriggerStay),                          \
                                       ENGINE_HOOK_OVERRIDDEN(Type, OnTriggerExit),                          \
                                       ENGINE_HOOK_OVERRIDDEN(Type, OnCollisionEnter),                       \
                                       ENGINE_HOOK_OVERRIDDEN(Type, OnCollisionStay),                        \
                                       ENGINE_HOOK_OVERRIDDEN(Type, OnCollisionExit)});                      \
        return info;                                                                                         \
    }                                                                                                        \
    const ::engine::ClassInfo& GetClass() const override { return StaticClass(); }

#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One binding made by the scene data: a handler of a target object, called
// with the event's argument or with a fixed argument given in the data.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    const HandlerInfo* handler = nullptr;
    bool hasFixedArg = false;
    Value fixedArg;
};

// Reads the bindings of one event from scene data (an array of
// {"target": ref, "method": "Name", "arg": value}); `eventArg` is the kind of
// value the event passes. Each handler must take no argument, a fixed one
// given in the data, or the event's kind; objects convert to the game object
// or component the handler takes.
bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, ValueKind eventArg, ReadContext& ctx);
// Writes bindings back in the form ReadPersistentCalls takes; a binding whose
// target is gone is left out, as a raise would skip it.
OrderedJson SavePersistentCalls(const std::vector<PersistentCall>& calls, WriteContext& ctx);

// An event of a component that scene data binds to handlers of other objects
// and to which code adds and removes listeners. Raising calls the scene
// bindings first, then the code listeners, each in the order added. A raise
// works on the bindings and listeners as they were when it began.
//
// A member listener whose receiver is a scene object or component lives as
// long as that receiver, and a function listener as long as the owner given
// with it: once the receiver or owner is destroyed the listener is skipped and
// dropped. A function listener without an owner stays until removed, so its
// captures must outlive the event.
template <class... Args>
class BindableEvent {
    static_assert(sizeof...(Args) <= 1, "bindable events carry at most one argument");

public:
    using Fn = std::function<void(Args...)>;
    using ListenerId = int;

    BindableEvent() = default;
    // Copies (instantiation) take the scene bindings only: code listeners
    // belong to whoever added them.
    BindableEvent(const BindableEvent& other) : calls_(other.calls_) {}
    BindableEvent& operator=(const BindableEvent& other) {
        if (this != &other) {
            calls_ = other.calls_;
            listeners_.clear();
        }
        return *this;
    }

    ListenerId AddListener(Fn fn) { return Add(nullptr, {}, std::move(fn), nullptr); }
    // A function listener that goes when `owner` (a scene object or component) is destroyed.
    ListenerId AddListener(const Object* owner, Fn fn) {
        return Add(nullptr, {}, std::move(fn), owner ? owner->LifeBlock() : nullptr);
    }
    // A member listener; RemoveListener with the same receiver and member removes it.
    template <class C, class R>
    ListenerId AddListener(C* receiver, R (C::*method)(Args...)) {
        std::shared_ptr<Object::Life> life;
        if constexpr (std::is_base_of_v<Object, C>) life = static_cast<const Object*>(receiver)->LifeBlock();
        return Add(receiver, MemberKey(method), [receiver, method](Args... a) { (receiver->*method)(a...); },
                   std::move(life));
    }
    void RemoveListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
    }
    template <class C, class R>
    void RemoveListener(C* receiver, R (C::*method)(Args...)) {
        auto member = MemberKey(method);
        for (auto i = listeners_.size(); i-- > 0;)
            if (listeners_[i].receiver == receiver && listeners_[i].member == member) {
                listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    // Removes the code listeners only; the scene bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }

    void Invoke(Args... args) const {
        if (calls_.empty() && listeners_.empty()) return;
        auto calls = calls_;
        for (const auto& c : calls) {
            Object* target = c.target.Get();
            if (!target || !c.handler) continue;
            if (c.hasFixedArg) c.handler->call(*target, c.fixedArg);
            else c.handler->call(*target, ArgValue(args...));
        }
        if (listeners_.empty()) return;
        auto listeners = listeners_;
        bool sawGone = false;
        for (const auto& l : listeners) {
            // Checked at each call: an earlier listener of this raise may have
            // destroyed the receiver at once.
            if (l.Gone()) {
                sawGone = true;
                continue;
            }
            l.fn(args...);
        }
        if (sawGone) std::erase_if(listeners_, [](const Listener& l) { return l.Gone(); });
    }

    std::size_t PersistentCallCount() const { return calls_.size(); }
    // Live code listeners.
    std::size_t ListenerCount() const {
        return static_cast<std::size_t>(
            std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return !l.Gone(); }));
    }
    std::vector<PersistentCall>& PersistentCalls() { return calls_; }
    const std::vector<PersistentCall>& PersistentCalls() const { return calls_; }

    // Binds a handler by name in code, as the scene data would.
    bool AddPersistentCall(Object* target, const std::string& method);
    bool AddPersistentCall(Object* target, const std::string& method, Value fixedArg);

    static constexpr ValueKind ArgKind() {
        if constexpr (sizeof...(Args) == 0) return ValueKind::None;
        else return KindFor<Args...>();
    }

private:
    using MemberBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        ListenerId id;
        const void* receiver;
        MemberBytes member;
        Fn fn;
        std::shared_ptr<Object::Life> owner;  // set: the listener lives as long as this object
        bool Gone() const { return owner && !owner->target; }
    };
    template <class M>
    static MemberBytes MemberKey(M method) {
        static_assert(sizeof(M) <= sizeof(MemberBytes));
        MemberBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }
    ListenerId Add(const void* receiver, MemberBytes member, Fn fn, std::shared_ptr<Object::Life> owner) {
        ListenerId id = nextId_++;
        listeners_.push_back({id, receiver, member, std::move(fn), std::move(owner)});
        return id;
    }
    static Value ArgValue() { return Value{}; }
    template <class A>
    static Value ArgValue(const A& a) {
        return ToValue(a);
    }

    std::vector<PersistentCall> calls_;
    mutable std::vector<Listener> listeners_;  // a raise drops the listeners whose owner is gone
    ListenerId nextId_ = 1;
};

const HandlerInfo* FindHandlerOn(Object* target, const std::string& method);

template <class... Args>
bool BindableEvent<Args...>::AddPersistentCall(Object* target, const std::string& method) {
    const HandlerInfo* h = FindHandlerOn(target, method);
    if (!h) return false;
    calls_.push_back({Ref<Object>(target), method, h, false, Value{}});
    return true;
}
template <class... Args>
bool BindableEvent<Args...>::AddPersistentCall(Object* target, const std::string& method, Value fixedArg) {
    const HandlerInfo* h = FindHandlerOn(target, method);
    if (!h) return false;
    calls_.push_back({Ref<Object>(target), method, h, true, std::move(fixedArg)});
    return true;
}

template <class... Args>
struct Serial<BindableEvent<Args...>> {
    static bool Read(const Json& j, BindableEvent<Args...>& out, ReadContext& ctx) {
        return ReadPersistentCalls(j, out.PersistentCalls(), BindableEvent<Args...>::ArgKind(), ctx);
    }
    static void Remap(BindableEvent<Args...>& e, RemapContext& ctx) {
        for (auto& c : e.PersistentCalls()) {
            if (Object* o = c.target.Get()) c.target = Ref<Object>(ctx.Map(o));
            // A fixed argument naming an object of the copied tree names its copy too.
            if (auto* arg = std::get_if<Ref<Object>>(&c.fixedArg))
                if (Object* o = arg->Get()) *arg = Ref<Object>(ctx.Map(o));
        }
    }
    static OrderedJson Write(const BindableEvent<Args...>&) { return OrderedJson::array(); }
    static OrderedJson Save(const BindableEvent<Args...>& e, WriteContext& ctx) {
        return SavePersistentCalls(e.PersistentCalls(), ctx);
    }
};

}  // namespace engine

#pragma once

#include "engine/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A plain event: an ordered list of handlers. Raising calls them in the order
// they subscribed. The list is replaced as a whole on every change, so a
// handler that subscribes or unsubscribes during a raise does not change the
// raise in progress. Unsubscribing removes the most recent equal handler.
// A handler owned by an object is dropped once that object is destroyed.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Identity of a handler, for unsubscribing: the receiver and which member.
    struct Key {
        const void* receiver = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> member{};
        friend bool operator==(const Key& a, const Key& b) {
            return a.receiver == b.receiver && a.member == b.member;
        }
    };

    template <class C, class R>
    void Subscribe(C* receiver, R (C::*method)(Args...)) {
        Add(MakeKey(receiver, method), [receiver, method](Args... a) { (receiver->*method)(a...); }, OwnerOf(receiver));
    }
    template <class C, class R>
    void Unsubscribe(C* receiver, R (C::*method)(Args...)) {
        Remove(MakeKey(receiver, method));
    }

    // A free handler; `token` is its identity for Unsubscribe (any address
    // the caller owns) and `owner`, when given, bounds its life.
    void Subscribe(const void* token, Fn fn, const Object* owner = nullptr) {
        Key k;
        k.receiver = token;
        Add(k, std::move(fn), owner ? owner->LifeBlock() : nullptr);
    }
    void Unsubscribe(const void* token) {
        Key k;
        k.receiver = token;
        Remove(k);
    }

    void Raise(Args... args) const {
        auto snapshot = handlers_;  // a raise works on the list as it was when it began
        if (!snapshot || snapshot->empty()) return;
        bool sawDead = false;
        for (const auto& h : *snapshot) {
            if (h.owned && !h.owner->target) {
                sawDead = true;
                continue;
            }
            h.fn(args...);
        }
        if (sawDead) const_cast<Event*>(this)->PruneDead();
    }

    // Live handlers.
    std::size_t Count() const {
        std::size_t n = 0;
        if (handlers_)
            for (const auto& h : *handlers_)
                if (!h.owned || h.owner->target) ++n;
        return n;
    }
    void Clear() { handlers_.reset(); }

private:
    struct Handler {
        Key key;
        Fn fn;
        std::shared_ptr<Object::Life> owner;
        bool owned = false;
    };

    template <class C, class M>
    static Key MakeKey(C* receiver, M method) {
        static_assert(sizeof(M) <= sizeof(Key::member));
        Key k;
        k.receiver = receiver;
        std::memcpy(k.member.data(), &method, sizeof(M));
        return k;
    }
    template <class C>
    static std::shared_ptr<Object::Life> OwnerOf(C* receiver) {
        if constexpr (std::is_base_of_v<Object, C>) return static_cast<const Object*>(receiver)->LifeBlock();
        else return nullptr;
    }

    void Add(const Key& key, Fn fn, std::shared_ptr<Object::Life> owner) {
        auto next = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_) : std::make_shared<std::vector<Handler>>();
        Handler h;
        h.key = key;
        h.fn = std::move(fn);
        h.owned = static_cast<bool>(owner);
        h.owner = std::move(owner);
        next->push_back(std::move(h));
        handlers_ = std::move(next);
    }
    void Remove(const Key& key) {
        if (!handlers_) return;
        for (auto i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i].key == key) {
                auto next = std::make_shared<std::vector<Handler>>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(next);
                return;
            }
        }
    }
    void PruneDead() {
        auto next = std::make_shared<std::vector<Handler>>();
        for (const auto& h : *handlers_)
            if (!h.owned || h.owner->target) next->push_back(h);
        handlers_ = std::move(next);
    }

    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace engine

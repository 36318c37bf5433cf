#pragma once

#include "engine/core/Event.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

// A list that tells its subscribers about every item added or removed
// through it. Its items are scene data (the owning component's field), so a
// scene can give it initial items; those are present from the start without
// any ItemAdded. The subscribers are not data: copying a collection (as
// instantiating its owner does) copies the items only, and each copy keeps
// its own subscribers.
//
// Enumerating while the list changes is a fault of the caller: the
// enumerator notices on its next step and throws CollectionChangedError
// rather than walking a list that moved under it.
template <class T>
class SerializableObservableCollection {
public:
    class CollectionChangedError : public std::logic_error {
    public:
        CollectionChangedError() : std::logic_error("The collection changed while it was being enumerated.") {}
    };

    // Walks the items in list order; checked against changes at every step.
    class Enumerator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Enumerator() = default;
        Enumerator(const SerializableObservableCollection* owner, std::size_t index)
            : owner_(owner), index_(index), version_(owner->version_) {}

        // The typed and untyped enumeration of the data model are one here.
        bool MoveNext() {
            Check();
            if (started_) ++index_;
            started_ = true;
            return index_ < owner_->items.size();
        }
        const T& Current() const {
            Check();
            return owner_->items.at(index_);
        }

        const T& operator*() const { return Current(); }
        const T* operator->() const { return &Current(); }
        Enumerator& operator++() {
            Check();
            ++index_;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const Enumerator& b) const { return owner_ == b.owner_ && Position() == b.Position(); }

    private:
        std::size_t Position() const { return owner_ ? std::min(index_, owner_->items.size()) : 0; }
        void Check() const {
            if (owner_ && owner_->version_ != version_) throw CollectionChangedError();
        }

        const SerializableObservableCollection* owner_ = nullptr;
        std::size_t index_ = 0;
        std::uint64_t version_ = 0;
        bool started_ = false;
    };

    SerializableObservableCollection() = default;
    SerializableObservableCollection(std::vector<T> initial) : items(std::move(initial)) {}
    SerializableObservableCollection(const SerializableObservableCollection& other) : items(other.items) {}
    SerializableObservableCollection& operator=(const SerializableObservableCollection& other) {
        if (this != &other) {
            items = other.items;
            ++version_;
        }
        return *this;
    }

    // Appends without any test (the same item may be held several times),
    // then tells the subscribers, who see it in the list already.
    void Add(T item) {
        items.push_back(item);
        ++version_;
        ItemAdded.Raise(item);
    }

    // Removes the first equal item; false, and no event, when none is held.
    bool Remove(T item) {
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) return false;
        items.erase(it);
        ++version_;
        ItemRemoved.Raise(item);
        return true;
    }

    int Count() const { return static_cast<int>(items.size()); }

    // A fresh enumerator before the first item: MoveNext, then Current.
    Enumerator GetEnumerator() const { return Enumerator(this, 0); }
    Enumerator begin() const { return Enumerator(this, 0); }
    Enumerator end() const { return Enumerator(this, items.size()); }

    engine::Event<T> ItemAdded;
    engine::Event<T> ItemRemoved;

    template <class V>
    void Visit(V& v) {
        v("items", items);
    }

private:
    std::vector<T> items;
    // Bumped by every change of the items, so a live enumerator can tell.
    std::uint64_t version_ = 0;
};

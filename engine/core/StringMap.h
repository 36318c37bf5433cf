#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Texts by text key, kept in the order the keys were first set (a score's
// metadata goes out "Time" first, then "Distance"). Small maps: look-ups
// walk the entries.
class StringMap {
public:
    using Entry = std::pair<std::string, std::string>;

    StringMap() = default;
    StringMap(std::initializer_list<Entry> entries);

    // Replaces the value of a key already set, keeping its place.
    void Set(std::string key, std::string value);
    // The value of a key; none when it is not set.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Erase(std::string_view key);
    void Clear() { entries_.clear(); }

    std::size_t Size() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    std::map<std::string, std::string> ToSorted() const;

    // A JSON object of strings, members in order.
    std::string ToJson() const;
    // Reads a JSON object whose members are all strings, in their order (a
    // repeated member keeps its first place and its last value); anything
    // else is none, with the reason in `error`.
    static std::optional<StringMap> FromJson(std::string_view text, std::string* error = nullptr);

    friend bool operator==(const StringMap& a, const StringMap& b) { return a.entries_ == b.entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine

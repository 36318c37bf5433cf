#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;

// The properties a preview of a timeline would change, as tracks report them
// (a component and a property name), in the order they were added, each once.
class TimelineProperties {
public:
    struct Entry {
        Ref<Component> component;
        std::string property;
    };

    void Add(Component* component, const std::string& property);
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(const Component* component, const std::string& property) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace engine

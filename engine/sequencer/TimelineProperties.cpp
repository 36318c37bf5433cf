/*
 * Keeps an insertion-ordered list of component and property pairs; a linear scan before each
 * insertion means that a null component or a pair already held adds nothing.
 */
#include "engine/sequencer/TimelineProperties.h"

#include "engine/core/Component.h"

namespace engine {

void TimelineProperties::Add(Component* component, const std::string& property) {
    if (!component || Contains(component, property)) return;
    entries_.push_back({Ref<Component>(component), property});
}

bool TimelineProperties::Contains(const Component* component, const std::string& property) const {
    for (const Entry& e : entries_)
        if (e.component.Get() == component && e.property == property) return true;
    return false;
}

}  // namespace engine

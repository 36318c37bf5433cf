/*
 * Applies one on/off state to a listed set of this transform's children each time the component is
 * enabled.
 */
#include "game/blocks/ChildEnabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <string>

void ChildEnabler::Bind(engine::ClassBuilder<ChildEnabler>& b) {
    b.Field("childIndex", &ChildEnabler::childIndex).Field("enable", &ChildEnabler::enable);
}

void ChildEnabler::OnEnable() {
    // A copy: switching a child may run code that changes the list.
    const std::vector<int> indices = childIndex;
    for (int index : indices) {
        // Asked for again on every pass, because the switch just made may have added or removed
        // children; the index is then checked against the list as it is now.
        const auto& children = transform()->Children();
        if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
            engine::Log::Error("ChildEnabler: no child at index " + std::to_string(index) + " (" +
                                   std::to_string(children.size()) + " children)",
                               this);
            return;
        }
        children[static_cast<std::size_t>(index)]->gameObject()->SetActive(enable);
    }
}

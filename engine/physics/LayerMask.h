#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layer names of the current world's physics (see PhysicsSettings).
class LayerMask {
public:
    // -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine

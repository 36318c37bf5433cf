#pragma once

#include "engine/core/Component.h"

// Draws the path from the hero to the current target. The hub only holds it
// so far; the path work fills this class in.
class PathDrawer : public engine::Component {
    ENGINE_COMPONENT(PathDrawer, engine::Component)
};

#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// One source of a constraint: a transform and how much it counts.
struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("sourceTransform", sourceTransform);
        v("weight", weight);
    }
};

// Which axes a constraint drives, as bit flags.
enum class Axis : int { None = 0, X = 1, Y = 2, Z = 4 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Axis, {engine::Axis::None, "None"}, {engine::Axis::X, "X"}, {engine::Axis::Y, "Y"},
                  {engine::Axis::Z, "Z"})
ENGINE_ENUM_FLAGS(engine::Axis)

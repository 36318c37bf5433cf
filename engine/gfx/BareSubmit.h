#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"
#include "engine/gfx/Device.h"

namespace engine::gfx {

// The floor a frame's CPU cost is measured against: the same lit mesh draws
// with the same state, from a list made beforehand, with no world to walk
// and nothing to sort. Only the benchmarks use it.
struct BareDraw {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model;
    Color color;
};

// One directional light, as the frame's shader takes it.
struct BareLight {
    glm::vec3 towardLight;
    Color color;  // times intensity
};

// Issues every draw into the device's target (cleared first) under the
// given lights; returns the number of draw calls.
int SubmitBare(Device& device, const glm::mat4& viewProj, const std::vector<BareLight>& lights,
               const std::vector<BareDraw>& draws);

}  // namespace engine::gfx

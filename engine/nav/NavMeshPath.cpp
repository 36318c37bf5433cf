/*
 * Fills a path from a flat float buffer and measures it by adding the gaps between neighbouring
 * corners, so fewer than two corners give length 0.
 */
#include "engine/nav/NavMeshPath.h"

#include <glm/geometric.hpp>

namespace engine {

void NavMeshPath::SetCorners(const float* xyz, int count, NavMeshPathStatus status) {
    corners_.resize(count > 0 ? std::size_t(count) : 0u);
    for (std::size_t i = 0; i < corners_.size(); ++i) corners_[i] = {xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]};
    status_ = status;
}

float NavMeshPath::Length() const {
    float total = 0.0f;
    for (std::size_t i = 1; i < corners_.size(); ++i) total += glm::distance(corners_[i - 1], corners_[i]);
    return total;
}

}  // namespace engine

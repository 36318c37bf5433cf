#include "engine/nav/NavMeshPath.h"

#include <glm/geometric.hpp>

namespace engine {

float NavMeshPath::Length() const {
    float total = 0.0f;
    for (std::size_t i = 1; i < corners_.size(); ++i) total += glm::distance(corners_[i - 1], corners_[i]);
    return total;
}

}  // namespace engine

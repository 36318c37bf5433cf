#include "engine/nav/NavMeshPath.h"

#include <glm/geometric.hpp>

namespace engine {

const char* NavMeshPathStatusName(NavMeshPathStatus status) {
    switch (status) {
        case NavMeshPathStatus::PathComplete:
            return "PathComplete";
        case NavMeshPathStatus::PathPartial:
            return "PathPartial";
        case NavMeshPathStatus::PathInvalid:
            return "PathInvalid";
    }
    return "Unknown";
}

const char* ObstacleAvoidanceTypeName(ObstacleAvoidanceType type) {
    switch (type) {
        case ObstacleAvoidanceType::NoObstacleAvoidance:
            return "NoObstacleAvoidance";
        case ObstacleAvoidanceType::LowQualityObstacleAvoidance:
            return "LowQualityObstacleAvoidance";
        case ObstacleAvoidanceType::MedQualityObstacleAvoidance:
            return "MedQualityObstacleAvoidance";
        case ObstacleAvoidanceType::GoodQualityObstacleAvoidance:
            return "GoodQualityObstacleAvoidance";
        case ObstacleAvoidanceType::HighQualityObstacleAvoidance:
            return "HighQualityObstacleAvoidance";
    }
    return "Unknown";
}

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

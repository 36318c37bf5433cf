#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshTypes.h"

namespace engine {

// A computed path: the corner points from start to end and how complete it is.
class NavMeshPath {
public:
    const std::vector<glm::vec3>& Corners() const { return corners_; }
    NavMeshPathStatus Status() const { return status_; }
    // Metres along the corners.
    float Length() const;
    // Keeps the storage for the next computation.
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }

    void Set(std::vector<glm::vec3> corners, NavMeshPathStatus status) {
        corners_ = std::move(corners);
        status_ = status;
    }
    // Replaces the corners with `count` points read as x, y, z triples, in
    // the storage the path already has: a path recomputed again and again
    // allocates only when it needs more corners than ever before.
    void SetCorners(const float* xyz, int count, NavMeshPathStatus status);

private:
    std::vector<glm::vec3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine

/*
 * Builds collision shapes with dimensions forced into a usable range and answers geometric
 * questions about them. The factories fill only the fields their type needs, and the later methods
 * branch on type_ to decide which of those to read. Boxes, spheres and capsules are centred on the
 * local origin, while meshes and height fields lie wherever their data puts them.
 */
#include "engine/physics/PhysicsShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

PhysicsShape PhysicsShape::Box(const glm::vec3& halfExtents) {
    PhysicsShape s;
    s.type_ = ShapeType::Box;
    // Sign is dropped and no side may be flat: (-2, 0, 1) becomes (2, 0.0001, 1).
    s.halfExtents_ = glm::max(glm::abs(halfExtents), glm::vec3(1e-4f));
    return s;
}

PhysicsShape PhysicsShape::Sphere(float radius) {
    PhysicsShape s;
    s.type_ = ShapeType::Sphere;
    s.radius_ = std::max(std::abs(radius), 1e-4f);
    return s;
}

PhysicsShape PhysicsShape::Capsule(float radius, float height, int axis) {
    PhysicsShape s;
    s.type_ = ShapeType::Capsule;
    s.radius_ = std::max(std::abs(radius), 1e-4f);
    // The height never falls below the two caps: radius 0.5 and height 0.6 give height 1, whose
    // inner segment has length 0, which is a sphere.
    s.height_ = std::max(std::abs(height), 2.0f * s.radius_);
    s.axis_ = std::clamp(axis, 0, 2);
    return s;
}

PhysicsShape PhysicsShape::TriangleMesh(std::shared_ptr<const TriangleMeshData> mesh) {
    PhysicsShape s;
    s.type_ = ShapeType::TriangleMesh;
    s.mesh_ = std::move(mesh);
    return s;
}

PhysicsShape PhysicsShape::HeightField(std::shared_ptr<const HeightFieldData> field) {
    PhysicsShape s;
    s.type_ = ShapeType::HeightField;
    s.field_ = std::move(field);
    return s;
}

namespace {

float SegmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping t keeps the nearest point on the segment; a zero-length one uses a and avoids
    // dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

glm::vec3 AxisVector(int axis) {
    glm::vec3 v(0.0f);
    v[axis] = 1.0f;
    return v;
}

}  // namespace

bool PhysicsShape::ContainsLocalPoint(const glm::vec3& p) const {
    switch (type_) {
        case ShapeType::Box:
            return std::abs(p.x) <= halfExtents_.x && std::abs(p.y) <= halfExtents_.y &&
                   std::abs(p.z) <= halfExtents_.z;
        case ShapeType::Sphere:
            return glm::dot(p, p) <= radius_ * radius_;
        case ShapeType::Capsule: {
            // A capsule is all points within radius_ of its inner segment. With radius 0.5 and
            // height 2 the segment ends at 0.5 along the axis, so a point at 0.9 is 0.4 away and
            // inside.
            const glm::vec3 half = AxisVector(axis_) * (height_ * 0.5f - radius_);
            return SegmentDistance(p, -half, half) <= radius_;
        }
        case ShapeType::TriangleMesh:
        case ShapeType::HeightField:
            return false;
    }
    return false;
}

Aabb PhysicsShape::LocalBounds() const {
    Aabb b;
    switch (type_) {
        case ShapeType::Box:
            b.min = -halfExtents_;
            b.max = halfExtents_;
            break;
        case ShapeType::Sphere:
            b.min = glm::vec3(-radius_);
            b.max = glm::vec3(radius_);
            break;
        case ShapeType::Capsule: {
            glm::vec3 e(radius_);
            e[axis_] = height_ * 0.5f;
            b.min = -e;
            b.max = e;
            break;
        }
        case ShapeType::TriangleMesh: {
            if (!mesh_ || mesh_->vertices.empty()) break;
            b.min = b.max = mesh_->vertices.front();
            for (const glm::vec3& v : mesh_->vertices) {
                b.min = glm::min(b.min, v);
                b.max = glm::max(b.max, v);
            }
            break;
        }
        case ShapeType::HeightField: {
            if (!field_ || field_->heights.empty()) break;
            const auto [lo, hi] = std::minmax_element(field_->heights.begin(), field_->heights.end());
            b.min = glm::vec3(0.0f, *lo, 0.0f);
            // The field starts at its origin corner, and n samples span n - 1 cells: 5 columns of
            // 2 metres reach x = 8.
            b.max = glm::vec3(float(std::max(field_->columns - 1, 0)) * field_->cellSize.x, *hi,
                              float(std::max(field_->rows - 1, 0)) * field_->cellSize.y);
            break;
        }
    }
    return b;
}

Aabb PhysicsShape::WorldBounds(const glm::vec3& position, const glm::quat& rotation) const {
    const glm::mat3 r = glm::mat3_cast(rotation);
    // Turning the vertices themselves gives a tighter box than turning the local box, at the cost
    // of visiting each one.
    if (type_ == ShapeType::TriangleMesh && mesh_ && !mesh_->vertices.empty()) {
        Aabb b;
        b.min = glm::vec3(std::numeric_limits<float>::max());
        b.max = -b.min;
        for (const glm::vec3& v : mesh_->vertices) {
            const glm::vec3 w = position + r * v;
            b.min = glm::min(b.min, w);
            b.max = glm::max(b.max, w);
        }
        return b;
    }
    if (type_ == ShapeType::Sphere) return Aabb{position - glm::vec3(radius_), position + glm::vec3(radius_)};
    if (type_ == ShapeType::Capsule) {
        const glm::vec3 half = r * (AxisVector(axis_) * (height_ * 0.5f - radius_));
        const glm::vec3 e = glm::abs(half) + glm::vec3(radius_);
        return Aabb{position - e, position + e};
    }
    // Boxes and height fields: the rotated local box.
    const Aabb local = LocalBounds();
    const glm::vec3 c = local.Center();
    const glm::vec3 e = local.Extents();
    glm::mat3 absR;
    // Absolute entries add up the farthest reach of the box on each world axis: half extents of 1
    // turned 45 degrees about y reach about 1.41 along x.
    for (int i = 0; i < 3; ++i) absR[i] = glm::abs(r[i]);
    const glm::vec3 wc = position + r * c;
    const glm::vec3 we = absR * e;
    return Aabb{wc - we, wc + we};
}

}  // namespace engine

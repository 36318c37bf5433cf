#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

enum class ShapeType : int { Box = 0, Sphere = 1, Capsule = 2, TriangleMesh = 3, HeightField = 4 };

// Triangles in the collider's own frame (metres), three indices per triangle.
struct TriangleMeshData {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

// A grid of heights over the collider's x/z plane. Sample (column c, row r)
// stands at local (c * cellSize.x, heights[r * columns + c], r * cellSize.y).
struct HeightFieldData {
    int columns = 0;                 // samples along x, at least 2
    int rows = 0;                    // samples along z, at least 2
    glm::vec2 cellSize{1.0f, 1.0f};  // metres between samples along x and z
    std::vector<float> heights;      // metres, row by row
};

// The geometry of one collider, in its own frame and at its final size.
// Meshes are shared, not copied, between colliders that use the same data.
class PhysicsShape {
public:
    static PhysicsShape Box(const glm::vec3& halfExtents);
    static PhysicsShape Sphere(float radius);
    // `height` is the full length with both caps (metres); `axis` 0 x, 1 y, 2 z.
    // A height below twice the radius is a sphere.
    static PhysicsShape Capsule(float radius, float height, int axis = 1);
    // Static ground and scenery only: a mesh on a moving body is refused.
    static PhysicsShape TriangleMesh(std::shared_ptr<const TriangleMeshData> mesh);
    static PhysicsShape HeightField(std::shared_ptr<const HeightFieldData> field);

    ShapeType Type() const { return type_; }
    const glm::vec3& HalfExtents() const { return halfExtents_; }
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    int Axis() const { return axis_; }
    const std::shared_ptr<const TriangleMeshData>& Mesh() const { return mesh_; }
    const std::shared_ptr<const HeightFieldData>& Field() const { return field_; }

    friend bool operator==(const PhysicsShape& a, const PhysicsShape& b) {
        return a.type_ == b.type_ && a.halfExtents_ == b.halfExtents_ && a.radius_ == b.radius_ &&
               a.height_ == b.height_ && a.axis_ == b.axis_ && a.mesh_ == b.mesh_ && a.field_ == b.field_;
    }

    bool IsConvex() const {
        return type_ == ShapeType::Box || type_ == ShapeType::Sphere || type_ == ShapeType::Capsule;
    }
    // False for meshes and height fields, which have no inside.
    bool ContainsLocalPoint(const glm::vec3& p) const;
    Aabb LocalBounds() const;
    // The tight world box of the shape placed at (position, rotation).
    Aabb WorldBounds(const glm::vec3& position, const glm::quat& rotation) const;

private:
    ShapeType type_ = ShapeType::Box;
    glm::vec3 halfExtents_{0.5f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
    std::shared_ptr<const TriangleMeshData> mesh_;
    std::shared_ptr<const HeightFieldData> field_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ShapeType, {engine::ShapeType::Box, "Box"}, {engine::ShapeType::Sphere, "Sphere"},
                  {engine::ShapeType::Capsule, "Capsule"}, {engine::ShapeType::TriangleMesh, "TriangleMesh"},
                  {engine::ShapeType::HeightField, "HeightField"})

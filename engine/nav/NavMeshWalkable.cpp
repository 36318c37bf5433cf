/*
 * Turns an object's colliders into world-space triangles for the navigation mesh build. Enabling
 * the component only makes sure the world has a navigation system; the triangles are gathered
 * later, when CollectSources is called. It goes through the colliders, AddShape picks how each
 * shape becomes triangles, and every collider that yields some gets its own source carrying this
 * component's area.
 */
#include "engine/nav/NavMeshWalkable.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"

namespace engine {

void NavMeshWalkable::Bind(ClassBuilder<NavMeshWalkable>& b) {
    b.Field("area", &NavMeshWalkable::area).Field("includeChildren", &NavMeshWalkable::includeChildren);
}

void NavMeshWalkable::OnEnable() {
    if (World* w = gameObject()->GetWorld()) NavMeshSystem::Of(*w);
}

namespace {

// A box as twelve triangles.
void AddBox(NavMeshBuildSource& s, const glm::vec3& center, const glm::quat& rotation, const glm::vec3& half) {
    // Corner numbers are relative to the box, so they are shifted by the vertices already in the
    // source.
    const std::uint32_t base = std::uint32_t(s.vertices.size());
    // The bits of i pick the sign on x, y and z: corner 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        s.vertices.push_back(center + rotation * corner);
    }
    static const std::uint32_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    for (std::uint32_t f : faces) s.indices.push_back(base + f);
}

void AddShape(NavMeshBuildSource& s, const PhysicsShape& shape, const glm::vec3& pos, const glm::quat& rot) {
    switch (shape.Type()) {
        case ShapeType::Box:
            AddBox(s, pos, rot, shape.HalfExtents());
            break;
        case ShapeType::Sphere:
        case ShapeType::Capsule:
            // Round shapes are built as a box of their local extents, so an obstacle cuts a little
            // more than its true surface.
            AddBox(s, pos, rot, shape.LocalBounds().Extents());
            break;
        case ShapeType::TriangleMesh: {
            if (!shape.Mesh()) break;
            for (const glm::vec3& v : shape.Mesh()->vertices) s.vertices.push_back(pos + rot * v);
            // Replaces the index list without an offset, which holds because CollectSources passes
            // a fresh source for each collider.
            s.indices = shape.Mesh()->indices;
            break;
        }
        case ShapeType::HeightField: {
            const auto& f = shape.Field();
            // Fewer than two rows or columns make no cell, so the source stays empty.
            if (!f || f->columns < 2 || f->rows < 2) break;
            for (int r = 0; r < f->rows; ++r) {
                for (int c = 0; c < f->columns; ++c) {
                    const glm::vec3 local(float(c) * f->cellSize.x, f->heights[std::size_t(r * f->columns + c)],
                                          float(r) * f->cellSize.y);
                    s.vertices.push_back(pos + rot * local);
                }
            }
            for (int r = 0; r + 1 < f->rows; ++r) {
                for (int c = 0; c + 1 < f->columns; ++c) {
                    // With 3 columns, row 0, column 1 gives i 1, right 2, below 4 and diag 5:
                    // triangles (1, 4, 2) and (2, 4, 5).
                    const std::uint32_t i = std::uint32_t(r * f->columns + c);
                    const std::uint32_t right = i + 1, below = i + std::uint32_t(f->columns), diag = below + 1;
                    s.indices.insert(s.indices.end(), {i, below, right, right, below, diag});
                }
            }
            break;
        }
    }
}

}  // namespace

void NavMeshWalkable::CollectSources(std::vector<NavMeshBuildSource>& out) const {
    const std::vector<Collider*> colliders =
        includeChildren ? gameObject()->GetComponentsInChildren<Collider>() : gameObject()->GetComponents<Collider>();
    for (const Collider* c : colliders) {
        if (!c->IsActiveAndEnabled() || c->isTrigger) continue;
        NavMeshBuildSource s;
        s.area = area;
        // Scale goes into the shape itself; position and rotation are applied to each vertex in
        // AddShape.
        AddShape(s, c->MakeShape(c->transform()->LossyScale()), c->ShapePosition(), c->ShapeRotation());
        if (!s.indices.empty()) out.push_back(std::move(s));
    }
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/EnumNames.h"

namespace engine {

// The shapes every scene can use without a mesh file.
enum class PrimitiveType : int { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// Triangles in an object's own space: one normal and texture coordinate per
// point, three indices per triangle. A mesh never changes once made, so the
// drawing side may keep its GPU copy for as long as the mesh lives.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Shared, built once per run: a cube of 1 m sides, a sphere of 1 m
    // across, a capsule and a cylinder 2 m tall and 1 m across (along y), a
    // plane of 10 m sides facing up (+y) and a quad of 1 m sides facing -z,
    // all centred on the origin.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveType, {engine::PrimitiveType::Sphere, "Sphere"},
                  {engine::PrimitiveType::Capsule, "Capsule"}, {engine::PrimitiveType::Cylinder, "Cylinder"},
                  {engine::PrimitiveType::Cube, "Cube"}, {engine::PrimitiveType::Plane, "Plane"},
                  {engine::PrimitiveType::Quad, "Quad"})

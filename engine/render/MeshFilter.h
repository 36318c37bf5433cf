#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// The shape its object's renderer draws: one of the built-in primitives, or
// a mesh code hands over. A renderer on an object without one draws nothing.
//
// Scene data: "mesh": "Cube" (Sphere, Capsule, Cylinder, Cube, Plane, Quad).
class MeshFilter final : public Component {
    ENGINE_COMPONENT(MeshFilter, Component)

public:
    static void Bind(ClassBuilder<MeshFilter>& b);

    // The mesh set by code when there is one, else the named primitive.
    std::shared_ptr<const Mesh> SharedMesh() const { return custom_ ? custom_ : Mesh::Primitive(mesh); }
    void SetSharedMesh(std::shared_ptr<const Mesh> m) { custom_ = std::move(m); }
    void SetPrimitive(PrimitiveType type) {
        mesh = type;
        custom_ = nullptr;
    }

    PrimitiveType mesh = PrimitiveType::Cube;

private:
    std::shared_ptr<const Mesh> custom_;
};

// A renderer for the mesh of its object's MeshFilter.
//
// Scene data: the renderer's "sharedMaterials".
class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)

public:
    static void Bind(ClassBuilder<MeshRenderer>&) {}
};

}  // namespace engine

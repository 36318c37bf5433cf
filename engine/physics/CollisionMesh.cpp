/*
 * Loads a triangle mesh from JSON and refuses it whole, with a message in `error`, unless the
 * indices form complete triangles and each names an existing vertex.
 */
#include "engine/physics/CollisionMesh.h"

namespace engine {

namespace {
struct MeshRecord {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    template <class V>
    void Visit(V& v) {
        v("vertices", vertices);
        v("indices", indices);
    }
};
}  // namespace

std::shared_ptr<Asset> CollisionMesh::Load(const std::string&, const Json& json, std::string& error) {
    MeshRecord r;
    if (!ReadStrict(json, r, error)) return nullptr;
    if (r.indices.empty() || r.indices.size() % 3 != 0) {
        error = "\"indices\" must hold three vertex numbers per triangle";
        return nullptr;
    }
    for (std::uint32_t i : r.indices) {
        // With 3 vertices, index 2 passes and 3 is refused, so no index in a loaded mesh reaches
        // past its vertices.
        if (i >= r.vertices.size()) {
            error = "index " + std::to_string(i) + " names no vertex";
            return nullptr;
        }
    }
    auto mesh = std::make_shared<CollisionMesh>();
    // Filled while still mutable, then handed over as const data in place of the empty mesh the
    // asset starts with.
    auto data = std::make_shared<TriangleMeshData>();
    data->vertices = std::move(r.vertices);
    data->indices = std::move(r.indices);
    mesh->data = std::move(data);
    return mesh;
}

}  // namespace engine

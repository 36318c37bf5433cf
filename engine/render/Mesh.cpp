/*
 * Builds the six primitive meshes in code and hands them out as shared, read-only objects. Flat
 * shapes are made of AddFace quads and round ones of an AddLathe grid, with two discs closing the
 * cylinder. Each helper offsets its indices by the number of points already present, so several
 * can add to one mesh.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The three lists run in parallel and one index reads all of them, so they must grow together.
void AddPoint(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// Four corners a, b, c, d in order around a face, as two triangles; a is
// the texture's lower left, b its upper left.
void AddFace(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = std::uint32_t(m.positions.size());
    AddPoint(m, a, n, {0, 0});
    AddPoint(m, b, n, {0, 1});
    AddPoint(m, c, n, {1, 1});
    AddPoint(m, d, n, {1, 0});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

Mesh Cube() {
    Mesh m;
    m.name = "Cube";
    const float h = 0.5f;
    // Faces do not share corners because each needs its own normal: 6 * 4 = 24 points, 36 indices.
    AddFace(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddFace(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddFace(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddFace(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddFace(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddFace(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

// A grid of rings x segments points; ring r at height y(r) and radius
// radius(r), normals from normal(r, angle).
template <class Ring>
void AddLathe(Mesh& m, int rings, int segments, Ring ring) {
    const auto base = std::uint32_t(m.positions.size());
    for (int r = 0; r <= rings; ++r) {
        // Goes one past the last segment: the extra point repeats the first position with u = 1,
        // or the last strip would run the texture back to 0.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            glm::vec3 p, n;
            ring(r, a, p, n);
            AddPoint(m, p, n, {float(s) / float(segments), float(r) / float(rings)});
        }
    }
    const auto row = std::uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments a row has 25 points, so r = 1, s = 2 gives i = 27 and the triangles
            // 27 52 28 and 28 52 53.
            const std::uint32_t i = base + std::uint32_t(r) * row + std::uint32_t(s);
            for (std::uint32_t k : {i, i + row, i + 1, i + 1, i + row, i + row + 1}) m.indices.push_back(k);
        }
}

// A rounded solid: a sphere (straight = 0) or a capsule whose hemispheres
// sit `straight` metres apart.
Mesh Rounded(const char* name, float straight) {
    Mesh m;
    m.name = name;
    const int rings = 16, segments = 24;
    const float radius = 0.5f;
    AddLathe(m, rings, segments, [&](int r, float a, glm::vec3& p, glm::vec3& n) {
        const float polar = kPi * float(r) / float(rings);  // 0 at the bottom pole
        n = {std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
        // Rings 0 to 7 move down and 8 to 16 up, so the strip between 7 and 8 stretches into the
        // capsule's side. With straight = 1 the poles lie at y = -1 and 1.
        const float shift = (r * 2 < rings ? -0.5f : 0.5f) * straight;
        p = n * radius + glm::vec3(0, shift, 0);
    });
    return m;
}

void AddDisc(Mesh& m, float y, float radius, int segments, float facing) {
    const auto centre = std::uint32_t(m.positions.size());
    AddPoint(m, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    // The repeated closing point keeps centre + 2 + s in range for the last segment.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * float(s) / float(segments);
        AddPoint(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0},
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        for (std::uint32_t k : {centre, centre + 1 + std::uint32_t(s), centre + 2 + std::uint32_t(s)})
            m.indices.push_back(k);
}

Mesh Cylinder() {
    Mesh m;
    m.name = "Cylinder";
    const int segments = 24;
    AddLathe(m, 1, segments, [](int r, float a, glm::vec3& p, glm::vec3& n) {
        n = {std::cos(a), 0, std::sin(a)};
        p = n * 0.5f + glm::vec3(0, r == 0 ? -1.0f : 1.0f, 0);
    });
    // The caps bring their own rim points with vertical normals, which keeps the edge sharp
    // against the side's radial ones.
    AddDisc(m, 1.0f, 0.5f, segments, 1.0f);
    AddDisc(m, -1.0f, 0.5f, segments, -1.0f);
    return m;
}

Mesh Plane() {
    Mesh m;
    m.name = "Plane";
    const float h = 5.0f;
    AddFace(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return m;
}

Mesh Quad() {
    Mesh m;
    m.name = "Quad";
    const float h = 0.5f;
    AddFace(m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
    return m;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // Built once, on the first call. The order must match PrimitiveType's numeric values, since
    // the type is the index.
    static const std::array<std::shared_ptr<const Mesh>, 6> all = {
        std::make_shared<const Mesh>(Rounded("Sphere", 0.0f)),
        std::make_shared<const Mesh>(Rounded("Capsule", 1.0f)),
        std::make_shared<const Mesh>(Cylinder()),
        std::make_shared<const Mesh>(Cube()),
        std::make_shared<const Mesh>(Plane()),
        std::make_shared<const Mesh>(Quad())};
    const auto i = std::size_t(type);
    // A negative value turns huge in the cast and so also gives null.
    return i < all.size() ? all[i] : nullptr;
}

}  // namespace engine

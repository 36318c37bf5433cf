/*
 * Draws a world into the device's target in two stages. Extract walks the objects once a frame and
 * fills flat lists of cameras, meshes, lights and effects; DrawCamera then goes over those lists
 * for each camera: opaque meshes, outlines, then blended surfaces and effects. The lists hold raw
 * pointers into the world, so they are good only while it stays unchanged, and Draw refills them
 * first. litReady_, viewProj_ and the program kind passed to DrawMesh carry state between steps
 * and must agree with what GL has bound. The interface goes over each camera and finally over the
 * whole frame.
 */
#include "engine/gfx/FrameRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gfx/Shaders.h"
#include "engine/gfx/UiPass.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine::gfx {

namespace {

// The outline ring's width: a share of the frame's height, at least 3 pixels.
constexpr float kOutlineShare = 0.006f;
// At a camera height of 1000 pixels the share gives 6; at 400 it would give 2.4, so this floor
// applies.
constexpr float kOutlineLeastPixels = 3.0f;
// How much of the surface's colour a fully opaque inner glow replaces: the
// object stays readable under its tint.
constexpr float kInnerGlowStrength = 0.5f;

// Looked up once and kept, so drawing a mesh costs no lookup by name.
int EmissionID() {
    static const int id = Material::PropertyToID("_EmissionColor");
    return id;
}

// Layer 5 is shown when bit 5 (value 32) is set. The range test comes first because shifting by a
// negative count or by 32 is undefined, and the cast keeps a mask of -1 from being shifted as a
// signed number.
bool LayerShown(int cullingMask, int layer) {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> unsigned(layer)) & 1u;
}

// A line's or trail's colour times its material's main colour, when it has a material.
Color Tinted(const Color& c, const Material* m) {
    if (!m) return c;
    const Color t = m->GetColor();
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

// Vertices of the stream geometry: position then colour.
void PushVertex(std::vector<float>& out, const glm::vec3& p, const Color& c) {
    // Seven floats a vertex, the layout Device sets up for its stream buffer. The 7s in DrawCamera
    // count on it too.
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

}  // namespace

FrameRenderer::FrameRenderer(Device& device) : device_(device) {}
FrameRenderer::~FrameRenderer() = default;

// Rebuilds the frame's lists from nothing. Only enabled components are taken, and camera layer
// masks are not applied here, because each camera tests them against the stored layer later.
// Component kinds are told apart in one if-chain, so a component lands in at most one list.
void FrameRenderer::Extract(const World& world) {
    cameras_.clear();
    meshes_.clear();
    lights_.clear();
    lines_.clear();
    trails_.clear();
    particleSystems_.clear();
    std::vector<LightItem> directional;
    bool anyOutline = false;
    world.ForEachObject([&](GameObject& g) {
        for (const auto& c : g.Components()) {
            Component* comp = c.get();
            if (!comp->Enabled()) continue;
            // By class record rather than dynamic_cast: most components are
            // none of these, and a failed cast costs a walk of the type tree.
            const ClassInfo& cls = comp->GetClass();
            if (&cls == &LineRenderer::StaticClass()) {
                lines_.push_back(static_cast<LineRenderer*>(comp));
            } else if (&cls == &TrailRenderer::StaticClass()) {
                trails_.push_back(static_cast<TrailRenderer*>(comp));
            } else if (cls.IsA(Renderer::StaticClass())) {
                auto* r = static_cast<Renderer*>(comp);
                auto* filter = g.GetComponent<MeshFilter>();
                // An object without a mesh filter, or whose mesh has no indices, adds no item, so
                // DrawMesh can count on having a mesh.
                if (!filter) continue;  // nothing to draw without a shape
                auto mesh = filter->SharedMesh();
                if (!mesh || mesh->indices.empty()) continue;
                const Material* m = r->SharedMaterial().get();
                // Chosen by the main colour's alpha alone: 0.5 goes to the blended list, while
                // 1.0, or no material at all, is opaque.
                const bool transparent = m && m->GetColor().a < 0.999f;
                meshes_.push_back({std::move(mesh), m, &g, g.transform()->LocalToWorldMatrix(), g.Layer(), transparent,
                                   false, Color::White(), false, Color::White()});
            } else if (&cls == &TerrainCollider::StaticClass()) {
                // Ground from a height grid, in the material of the object's renderer when it has one.
                const auto& data = static_cast<TerrainCollider*>(comp)->terrainData;
                if (!data || !data->data) continue;
                auto mesh = TerrainMesh(data->data);
                if (!mesh) continue;
                const Renderer* r = g.GetComponent<Renderer>();
                const Material* m = r && r->SharedMaterial() ? r->SharedMaterial().get() : TerrainLook();
                meshes_.push_back({std::move(mesh), m, &g, g.transform()->LocalToWorldMatrix(), g.Layer(),
                                   m && m->GetColor().a < 0.999f, false, Color::White(), false, Color::White()});
            } else if (cls.IsA(Camera::StaticClass())) {
                cameras_.push_back(static_cast<Camera*>(comp));
            } else if (&cls == &Light::StaticClass()) {
                auto* light = static_cast<Light*>(comp);
                const Transform* t = g.transform();
                const Color col = light->GetColor();
                const float k = light->Intensity();
                // The colour is already multiplied by the intensity, and its fourth component
                // carries the range instead of an alpha.
                LightItem item{{}, {col.r * k, col.g * k, col.b * k, light->Range()}, {}};
                if (light->type == LightType::Directional) {
                    // The w of `pos` tells the kinds apart: 0 for directional, where xyz is the
                    // direction towards the light, 1 for point and 2 for spot, where xyz is a
                    // position.
                    item.pos = glm::vec4(-t->Forward(), 0.0f);
                    directional.push_back(item);
                    continue;
                }
                item.pos = glm::vec4(t->Position(), light->type == LightType::Spot ? 2.0f : 1.0f);
                // Half the full cone angle, turned from degrees into radians: a 60 degree spot
                // stores cos 30, about 0.866.
                item.spot = glm::vec4(t->Forward(), std::cos(light->spotAngle * 0.5f * 0.017453293f));
                lights_.push_back(item);
            } else if (&cls == &ParticleSystem::StaticClass()) {
                particleSystems_.push_back(static_cast<ParticleSystem*>(comp));
            } else if (&cls == &OutlineEffect::StaticClass()) {
                anyOutline = anyOutline || static_cast<OutlineEffect*>(comp)->highlighted;
            }
        }
        return true;
    });
    // Directional lights first: they light everything, so they are the last to drop.
    lights_.insert(lights_.begin(), directional.begin(), directional.end());
    // UseLit copies the lights into arrays of kMaxLights, so this cut is also what keeps those in
    // bounds. With the directional ones in front, the point and spot lights found last in the walk
    // go first.
    if (lights_.size() > std::size_t(kMaxLights)) lights_.resize(std::size_t(kMaxLights));
    // Lower depth draws first and later cameras draw over it. The stable sort keeps cameras of
    // equal depth in the order the walk found them.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // An outline marks its object and everything under it.
    if (anyOutline) {
        // The search up through the parents is made only when some highlighted effect was seen, so
        // a frame without outlines skips it for every mesh.
        for (MeshItem& item : meshes_) {
            const auto* o = item.object->GetComponentInParent<OutlineEffect>();
            if (o && o->IsShown()) {
                item.outlined = true;
                item.outlineColor = o->outlineColor;
                item.glows = o->innerGlow;
                item.glowColor = o->innerGlowColor;
            }
        }
    }
    ambient_ = RenderSettings::AmbientSkyColor();
    // Texture files are named relative to the content folder (the catalogue is only read).
    contentDir_ = const_cast<World&>(world).Assets().ContentDir();
}

// Made on first use and kept, so the raw pointer stored in mesh items remains valid and all
// terrain without a material of its own sorts as one group.
const Material* FrameRenderer::TerrainLook() {
    if (!terrainLook_) {
        terrainLook_ = std::make_shared<Material>();
        terrainLook_->SetColor(Color(0.42f, 0.55f, 0.3f, 1.0f));
    }
    return terrainLook_.get();
}

// Builds a triangle mesh from a height grid and caches it by the grid's address. The weak pointer
// guards against an address reused by another grid; while the grid lives, its cached mesh is
// returned without reading the heights again. Grids under 2 by 2, or with fewer heights than
// columns times rows, give null and the caller skips them.
std::shared_ptr<const Mesh> FrameRenderer::TerrainMesh(const std::shared_ptr<const HeightFieldData>& grid) {
    auto found = terrains_.find(grid.get());
    if (found != terrains_.end() && !found->second.grid.expired()) return found->second.mesh;
    const int cols = grid->columns, rows = grid->rows;
    if (cols < 2 || rows < 2 || grid->heights.size() < std::size_t(cols) * std::size_t(rows)) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Terrain";
    // Clamping lets the slope code ask for neighbours beyond the border; there the border's own
    // height is returned.
    auto height = [&](int c, int r) {
        return grid->heights[std::size_t(std::clamp(r, 0, rows - 1)) * std::size_t(cols) +
                             std::size_t(std::clamp(c, 0, cols - 1))];
    };
    const glm::vec2 cell = grid->cellSize;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            mesh->positions.push_back({float(c) * cell.x, height(c, r), float(r) * cell.y});
            // The slope from the neighbours on each side.
            const float dx = (height(c + 1, r) - height(c - 1, r)) / (2.0f * cell.x);
            // Away from the border the two neighbours are two cells apart: heights 1 and 3 with
            // cells of 2 give (3 - 1) / 4 = 0.5. The normal leans against the slope, hence the
            // minus signs below.
            const float dz = (height(c, r + 1) - height(c, r - 1)) / (2.0f * cell.y);
            mesh->normals.push_back(glm::normalize(glm::vec3(-dx, 1.0f, -dz)));
            mesh->uvs.push_back({float(c) / float(cols - 1), float(r) / float(rows - 1)});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            const auto i = std::uint32_t(r * cols + c), w = std::uint32_t(cols);
            // Two triangles a cell. In a grid 3 columns wide, the first cell gives 0, 3, 1 and 1,
            // 3, 4: both share the diagonal from 1 to 3.
            for (std::uint32_t k : {i, i + w, i + 1, i + 1, i + w, i + w + 1}) mesh->indices.push_back(k);
        }
    terrains_[grid.get()] = {grid, mesh};
    return mesh;
}

// Turns a line of points into a flat strip facing the viewer and appends it to stream_ as separate
// triangles, six vertices for each stretch between points: 4 points give 18 vertices. `colors` and
// `widths` must have an entry for each point. Separate triangles, not a strip, let several effects
// share one draw call.
void FrameRenderer::BuildRibbon(const std::vector<glm::vec3>& points, const std::vector<Color>& colors,
                                const std::vector<float>& widths, const glm::vec3& eye, bool ortho,
                                const glm::vec3& forward) {
    const std::size_t n = points.size();
    if (n < 2) return;
    glm::vec3 prevL{0}, prevR{0};
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which bends the
        // ribbon smoothly at corners. The two ends use themselves in place of the missing
        // neighbour.
        const glm::vec3 along = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        const glm::vec3 view = ortho ? -forward : eye - points[i];
        glm::vec3 side = glm::cross(along, view);
        const float len = glm::length(side);
        // When the line points straight at the eye, or the neighbours coincide, there is no
        // sideways direction. A zero side narrows the ribbon to the point itself and avoids a
        // division by zero.
        side = len > 1e-6f ? side / len : glm::vec3(0);
        const glm::vec3 l = points[i] - side * (widths[i] * 0.5f);
        const glm::vec3 r = points[i] + side * (widths[i] * 0.5f);
        if (i > 0) {
            const Color& c0 = colors[i - 1];
            const Color& c1 = colors[i];
            PushVertex(stream_, prevL, c0);
            PushVertex(stream_, prevR, c0);
            PushVertex(stream_, r, c1);
            PushVertex(stream_, prevL, c0);
            PushVertex(stream_, r, c1);
            PushVertex(stream_, l, c1);
        }
        prevL = l;
        prevR = r;
    }
}

// Binds a lit program and, the first time each kind is used for a camera, uploads what all its
// draws share. Uniform values stay with their program, so switching back needs only the bind.
// DrawCamera zeroes litReady_ once viewProj_ is set; without that the second camera would draw
// with the first one's matrix.
const Device::ProgramInfo& FrameRenderer::UseLit(ProgramKind kind) {
    const auto& p = device_.Program(kind);
    glUseProgram(p.id);
    // One bit per program kind: Lit is 1 and LitTextured is 4.
    const unsigned bit = 1u << unsigned(kind);
    if (litReady_ & bit) return p;
    litReady_ |= bit;
    // What every lit draw of this camera shares.
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniform3f(p.ambient, ambient_.r, ambient_.g, ambient_.b);
    glUniform1i(p.lightCount, int(lights_.size()));
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    if (!lights_.empty()) {
        glm::vec4 pos[kMaxLights], col[kMaxLights], spot[kMaxLights];
        for (std::size_t i = 0; i < lights_.size(); ++i) {
            pos[i] = lights_[i].pos;
            col[i] = lights_[i].color;
            spot[i] = lights_[i].spot;
        }
        const auto n = GLsizei(lights_.size());
        glUniform4fv(p.lightPos, n, glm::value_ptr(pos[0]));
        glUniform4fv(p.lightColor, n, glm::value_ptr(col[0]));
        glUniform4fv(p.lightSpot, n, glm::value_ptr(spot[0]));
    }
    return p;
}

// Returns 0 both for a material without a texture and for a file that failed. Device::Texture
// fills the error only on the first failure, which keeps the log from repeating each frame.
unsigned FrameRenderer::MainTexture(const Material& m) {
    if (m.MainTexture().empty()) return 0;
    std::string error;
    const unsigned id = device_.Texture((contentDir_ / m.MainTexture()).string(), error);
    // A file that does not decode is said once; the surface is drawn in its colour alone.
    if (!id && !error.empty()) Log::Error("Material \"" + m.Name() + "\": main texture " + error);
    return id;
}

// Draws one mesh, opaque or blended alike; blending and depth writes are the caller's to set.
// `current` must name the program really bound, because a matching kind skips glUseProgram. A
// caller that binds another program has to change it first, or the uniforms below go to the wrong
// one.
void FrameRenderer::DrawMesh(const MeshItem& item, ProgramKind& current, FrameStats& stats) {
    const unsigned texture = item.material ? MainTexture(*item.material) : 0;
    const ProgramKind kind = texture ? ProgramKind::LitTextured : ProgramKind::Lit;
    const Device::ProgramInfo& lit = current == kind ? device_.Program(kind) : UseLit(kind);
    current = kind;
    const auto& b = device_.Buffers(item.mesh);
    const Color c = item.material ? item.material->GetColor() : Color::White();
    const Color e = item.material && item.material->HasProperty(EmissionID()) ? item.material->GetColor(EmissionID())
                                                                              : Color::Black();
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(lit.color, c.r, c.g, c.b, c.a);
    glUniform3f(lit.emission, e.r, e.g, e.b);
    if (texture) {
        const glm::vec2 scale = item.material->MainTextureScale(), offset = item.material->MainTextureOffset();
        glUniform4f(lit.mainTexST, scale.x, scale.y, offset.x, offset.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        glUniform4f(lit.mainTexST, 1, 1, 0, 0);
    }
    glBindVertexArray(b.vao);
    glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshes;
}

// Draws the extracted lists as one camera sees them. Returns false, with nothing drawn and
// viewProj_ untouched, when the camera's rect covers no pixels. On true, viewProj_ holds this
// camera's matrix, which Draw then passes to the interface pass.
bool FrameRenderer::DrawCamera(const Camera& camera, FrameStats& stats) {
    const int W = device_.Width(), H = device_.Height();
    const glm::vec4 r = camera.rect;
    const int x0 = std::clamp(int(std::lround(r.x * float(W))), 0, W);
    const int y0 = std::clamp(int(std::lround(r.y * float(H))), 0, H);
    // The far edges are rounded from the sum, not from the width alone, so cameras side by side
    // meet exactly. In a frame 1001 wide, a left half ends at lround(500.5) = 501 and a right half
    // starts at 501.
    const int x1 = std::clamp(int(std::lround((r.x + r.z) * float(W))), 0, W);
    const int y1 = std::clamp(int(std::lround((r.y + r.w) * float(H))), 0, H);
    if (x1 <= x0 || y1 <= y0) return false;
    ++stats.cameras;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // Clears keep to the camera's rect; a camera over the whole frame needs no scissor.
    if (x0 == 0 && y0 == 0 && x1 == W && y1 == H) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
    }
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // the outlines clear their own stencil
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const Transform* t = camera.transform();
    const glm::vec3 eye = t->Position();
    const glm::vec3 forward = t->Forward();
    const float aspect = float(x1 - x0) / float(y1 - y0);
    // The camera looks down its +z; GL's view space looks down -z.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                           glm::mat4_cast(glm::conjugate(t->Rotation())) * glm::translate(glm::mat4(1.0f), -eye);
    // A near plane of zero or less would break the perspective matrix, and equal planes would
    // divide by zero, so both are pushed apart by at least 0.001.
    const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane + 1e-3f);
    glm::mat4 proj;
    if (camera.orthographic) {
        const float h = camera.orthographicSize;
        proj = glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    } else {
        proj =
            glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
    }
    viewProj_ = proj * view;
    // Distance along the view direction, not straight-line distance; negative behind the eye.
    // Meshes are measured at their object's origin, the fourth column of the model matrix.
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - eye, forward); };

    opaque_.clear();
    blended_.clear();
    stream_.clear();
    for (int i = 0; i < int(meshes_.size()); ++i) {
        const MeshItem& m = meshes_[std::size_t(i)];
        if (!LayerShown(camera.cullingMask, m.layer)) continue;
        if (m.transparent)
            blended_.push_back({depthOf(glm::vec3(m.model[3])), i, 0, 0});
        else
            opaque_.push_back(i);
    }
    // Opaque: grouped by material, then near to far so hidden pixels are skipped early.
    std::sort(opaque_.begin(), opaque_.end(), [&](int a, int b) {
        const MeshItem& ma = meshes_[std::size_t(a)];
        const MeshItem& mb = meshes_[std::size_t(b)];
        if (ma.material != mb.material) return ma.material < mb.material;
        return depthOf(glm::vec3(ma.model[3])) < depthOf(glm::vec3(mb.model[3]));
    });

    // Effects: camera-facing geometry built afresh for this camera.
    auto addStream = [&](float depth, std::size_t firstFloat) {
        const int first = int(firstFloat / 7);
        const int count = int(stream_.size() / 7) - first;
        if (count > 0) blended_.push_back({depth, -1, first, count});
    };
    for (const LineRenderer* line : lines_) {
        if (!LayerShown(camera.cullingMask, line->gameObject()->Layer()) || line->positions.size() < 2) continue;
        const std::size_t n = line->positions.size();
        points_.resize(n);
        colors_.resize(n);
        widths_.resize(n);
        glm::vec3 centre{0};
        for (std::size_t i = 0; i < n; ++i) {
            const float f = n > 1 ? float(i) / float(n - 1) : 0.0f;
            points_[i] = line->WorldPosition(int(i));
            colors_[i] = Tinted(line->ColorAt(f), line->SharedMaterial().get());
            widths_[i] = line->startWidth + (line->endWidth - line->startWidth) * f;
            centre += points_[i];
        }
        const std::size_t first = stream_.size();
        BuildRibbon(points_, colors_, widths_, eye, camera.orthographic, forward);
        addStream(depthOf(centre / float(n)), first);
    }
    for (const TrailRenderer* trail : trails_) {
        const int n = trail->PositionCount();
        if (!LayerShown(camera.cullingMask, trail->gameObject()->Layer()) || n < 2) continue;
        points_.resize(std::size_t(n));
        colors_.resize(std::size_t(n));
        widths_.resize(std::size_t(n));
        glm::vec3 centre{0};
        for (int i = 0; i < n; ++i) {
            // Oldest first: the trail's start is at the object, its end the oldest point.
            const float f = 1.0f - float(i) / float(n - 1);
            points_[std::size_t(i)] = trail->GetPosition(i);
            colors_[std::size_t(i)] =
                Tinted(Color::Lerp(trail->startColor, trail->endColor, f), trail->SharedMaterial().get());
            widths_[std::size_t(i)] = trail->startWidth + (trail->endWidth - trail->startWidth) * f;
            centre += points_[std::size_t(i)];
        }
        // Taken after the points are gathered but before BuildRibbon, which appends to the stream.
        const std::size_t first = stream_.size();
        BuildRibbon(points_, colors_, widths_, eye, camera.orthographic, forward);
        addStream(depthOf(centre / float(n)), first);
    }
    const glm::vec3 right = t->Right();
    const glm::vec3 up = t->Up();
    for (const ParticleSystem* ps : particleSystems_) {
        if (!LayerShown(camera.cullingMask, ps->gameObject()->Layer())) continue;
        ps->GetParticles(particles_);
        if (particles_.empty()) continue;
        const std::size_t first = stream_.size();
        for (const Particle& p : particles_) {
            // Half the particle's size along the camera's own right and up axes, so the square
            // always faces the view. All particles of a system share one item, sorted by the
            // system's position.
            const glm::vec3 a = right * (p.size * 0.5f), b = up * (p.size * 0.5f);
            PushVertex(stream_, p.position - a - b, p.color);
            PushVertex(stream_, p.position + a - b, p.color);
            PushVertex(stream_, p.position + a + b, p.color);
            PushVertex(stream_, p.position - a - b, p.color);
            PushVertex(stream_, p.position + a + b, p.color);
            PushVertex(stream_, p.position - a + b, p.color);
        }
        addStream(depthOf(ps->transform()->Position()), first);
    }
    std::sort(blended_.begin(), blended_.end(),
              [](const BlendedItem& a, const BlendedItem& b) { return a.depth > b.depth; });
    // The stream geometry laid out again in drawing order, so that effects
    // next to each other in that order go out in one draw call.
    sortedStream_.clear();
    std::size_t kept = 0;
    // Works in place. Copying the item first is safe because `kept` never runs ahead of `i`.
    // Effects with 6 and 12 vertices, then a mesh, then an effect with 6 become three items:
    // stream 0 to 17, the mesh, stream 18 to 23. Merging holds because a neighbour's vertices were
    // appended directly after the earlier ones.
    for (std::size_t i = 0; i < blended_.size(); ++i) {
        BlendedItem item = blended_[i];
        if (item.meshIndex < 0) {
            const auto from = stream_.begin() + std::ptrdiff_t(item.first) * 7;
            item.first = int(sortedStream_.size() / 7);
            sortedStream_.insert(sortedStream_.end(), from, from + std::ptrdiff_t(item.count) * 7);
            if (kept > 0 && blended_[kept - 1].meshIndex < 0) {
                blended_[kept - 1].count += item.count;
                continue;
            }
        }
        blended_[kept++] = item;
    }
    blended_.resize(kept);

    // Set afresh for each camera, since the passes below and the interface drawn in between use
    // state of their own.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    litReady_ = 0;
    // No lit program is bound yet, so Unlit makes the first DrawMesh go through UseLit.
    ProgramKind current = ProgramKind::Unlit;
    for (int i : opaque_) DrawMesh(meshes_[std::size_t(i)], current, stats);

    // Outlines: each outlined mesh marks its whole silhouette in the stencil,
    // then a slightly larger copy of it in the outline colour fills only what
    // lies outside that: a ring, hidden where something stands in front.
    const auto& unlit = device_.Program(ProgramKind::Unlit);
    bool unlitSet = false;
    auto useUnlit = [&] {
        glUseProgram(unlit.id);
        // The matrix is sent once per camera, however often the program is bound again.
        if (!unlitSet) glUniformMatrix4fv(unlit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
        unlitSet = true;
    };
    for (const MeshItem& m : meshes_) {
        if (!m.outlined || !LayerShown(camera.cullingMask, m.layer)) continue;
        useUnlit();
        const auto& b = device_.Buffers(m.mesh);
        glBindVertexArray(b.vao);
        // Mesh vertex arrays have no colour at location 3, so the unlit program reads this
        // constant white there and the result is the uniform colour alone.
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_STENCIL_TEST);
        // Cleared for each mesh, so the mark of one outlined mesh does not cut into the ring of
        // the next.
        glClear(GL_STENCIL_BUFFER_BIT);
        // The depth test is off while marking, so parts hidden behind other things count as inside
        // too. Otherwise the ring's fill would show up over the hidden part of the silhouette's
        // edge.
        glDisable(GL_DEPTH_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUniformMatrix4fv(unlit.model, 1, GL_FALSE, glm::value_ptr(m.model));
        glUniform4f(unlit.color, 0, 0, 0, 0);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        // The ring is tested against depth but does not write it, so later surfaces are not hidden
        // by it.
        glDepthMask(GL_FALSE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // Grown by the ring's width in world units at the object's distance,
        // on every side, about the middle of its mesh.
        const float ringPixels = std::max(kOutlineLeastPixels, kOutlineShare * float(y1 - y0));
        const float worldPerPixel = camera.orthographic
                                        ? 2.0f * camera.orthographicSize / float(y1 - y0)
                                        : 2.0f * std::max(depthOf(glm::vec3(m.model[3])), nearPlane) *
                                              std::tan(glm::radians(camera.fieldOfView) * 0.5f) / float(y1 - y0);
        const float ring = ringPixels * worldPerPixel;
        const glm::vec3 axisScale{glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])),
                                  glm::length(glm::vec3(m.model[2]))};
        // The lengths of the model matrix's columns are the scale on each axis. The small floor
        // avoids dividing by zero for a flat mesh; the large factor that results has no extent to
        // stretch on that axis.
        const glm::vec3 worldSize = glm::max(b.size * axisScale, glm::vec3(1e-4f));
        // A mesh 2 units wide with a ring of 0.05 grows by 1 + 0.1 / 2 = 1.05 to 2.1, which is
        // 0.05 more on each side. Being a ratio, it can be applied in the mesh's own space.
        const glm::vec3 grow = glm::vec3(1.0f) + 2.0f * ring / worldSize;
        const glm::mat4 grown = m.model * glm::translate(glm::mat4(1.0f), b.centre) *
                                glm::scale(glm::mat4(1.0f), grow) * glm::translate(glm::mat4(1.0f), -b.centre);
        glUniformMatrix4fv(unlit.model, 1, GL_FALSE, glm::value_ptr(grown));
        glUniform4f(unlit.color, m.outlineColor.r, m.outlineColor.g, m.outlineColor.b, 1.0f);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        stats.drawCalls += 2;
        // Must be off before the glow, which lies inside the mark and would fail the not-equal
        // test.
        glDisable(GL_STENCIL_TEST);
        if (m.glows) {
            // The glow over the object's own visible surface: the same mesh
            // again, pulled a hair towards the eye so it wins the depth test
            // against itself and nothing else.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -1.0f);
            glUniformMatrix4fv(unlit.model, 1, GL_FALSE, glm::value_ptr(m.model));
            glUniform4f(unlit.color, m.glowColor.r, m.glowColor.g, m.glowColor.b,
                        std::clamp(m.glowColor.a, 0.0f, 1.0f) * kInnerGlowStrength);
            glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDisable(GL_BLEND);
        }
        // Depth writes come back on for the next outline and for later cameras: glClear obeys the
        // depth mask, so a camera could not clear depth with it off.
        glDepthMask(GL_TRUE);
    }

    // See-through surfaces and effects, far to near, blended over what is there.
    if (!blended_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended things are tested against depth but do not write it, so one does not cut out
        // another behind the same pixels.
        glDepthMask(GL_FALSE);
        if (!sortedStream_.empty()) device_.UploadStream(sortedStream_);
        static const glm::mat4 identity(1.0f);
        // Outlines may have bound the unlit program since the last lit draw. Saying so here makes
        // the first see-through mesh bind its own program again.
        current = ProgramKind::Unlit;
        bool streamReady = false;
        for (const BlendedItem& item : blended_) {
            if (item.meshIndex >= 0) {
                DrawMesh(meshes_[std::size_t(item.meshIndex)], current, stats);
                continue;
            }
            // The unlit uniforms are set on the first effect, as an outline may have left its own
            // matrix in them, and again after a mesh has switched programs. Stream vertices are
            // already in world space, hence the identity matrix.
            if (current != ProgramKind::Unlit || !streamReady) {
                useUnlit();
                glUniformMatrix4fv(unlit.model, 1, GL_FALSE, glm::value_ptr(identity));
                glUniform4f(unlit.color, 1, 1, 1, 1);
            }
            current = ProgramKind::Unlit;
            streamReady = true;
            glBindVertexArray(device_.StreamVertexArray());
            glDrawArrays(GL_TRIANGLES, item.first, item.count);
            ++stats.drawCalls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    return true;
}

// Runs a whole frame: extract, clear, build and upload the interface, draw the cameras in depth
// order, then draw the interface that belongs to no camera. The device's target must have been
// sized beforehand. Swapping or reading the result is left to the caller.
FrameStats FrameRenderer::Draw(const World& world) {
    FrameStats stats;
    Extract(world);
    device_.BindTarget();
    // Black where no camera draws; skipped when the first camera clears the whole frame anyway.
    const Camera* first = cameras_.empty() ? nullptr : cameras_.front();
    const bool firstClearsAll =
        first && (first->clearFlags == CameraClearFlags::Skybox || first->clearFlags == CameraClearFlags::SolidColor) &&
        first->rect.x <= 0.0f && first->rect.y <= 0.0f && first->rect.x + first->rect.z >= 1.0f &&
        first->rect.y + first->rect.w >= 1.0f;
    // Before the clear, since a scissor rect left on would limit it.
    glDisable(GL_SCISSOR_TEST);
    if (!firstClearsAll) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The interface's draw list reads the canvases and lays out texts (into
    // the fonts' atlases, which are the drawing's own); no game state is written.
    const UiDrawList& ui = ui_.Build(const_cast<World&>(world), device_.Width(), device_.Height());
    const bool anyUi = !ui.batches.empty();
    if (anyUi) {
        // Made only when there is something to show, so uiPass_ may be null; the uses below are
        // guarded by anyUi.
        if (!uiPass_) uiPass_ = std::make_unique<UiPass>(device_);
        uiPass_->Upload(ui);
    }
    for (const Camera* c : cameras_)
        if (DrawCamera(*c, stats) && anyUi) stats.uiDrawCalls += uiPass_->Draw(ui, c, viewProj_);
    glDisable(GL_SCISSOR_TEST);
    if (anyUi) {
        const int W = device_.Width(), H = device_.Height();
        // The last camera may have left its own smaller rect as the viewport.
        glViewport(0, 0, W, H);
        // One unit is one pixel here, with (0, 0) at the bottom left of the frame.
        stats.uiDrawCalls += uiPass_->Draw(ui, nullptr, glm::ortho(0.0f, float(W), 0.0f, float(H), -1.0f, 1.0f));
    }
    stats.drawCalls += stats.uiDrawCalls;
    stats.uiWidgets = ui.widgets;
    stats.uiTextLayouts = ui.textLayouts;
    // Done last, when no reference into the device's mesh cache is in use. Meshes drawn this frame
    // are still held by meshes_, so one dropped by the world loses its GPU copy a frame later at
    // the earliest.
    device_.ReleaseUnusedMeshes();
    return stats;
}

}  // namespace engine::gfx

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/gfx/Device.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiBatcher.h"

namespace engine {
struct HeightFieldData;
class Camera;
class GameObject;
class LineRenderer;
class Material;
class TrailRenderer;
class World;
}  // namespace engine

namespace engine::gfx {

struct FrameStats {
    int cameras = 0;    // cameras drawn
    int drawCalls = 0;  // draw calls issued
    int meshes = 0;     // mesh renderers drawn, summed over cameras
    // The user interface's share: its draw calls (counted in drawCalls
    // too), the graphics drawn and the texts laid out afresh this frame.
    int uiDrawCalls = 0;
    int uiWidgets = 0;
    int uiTextLayouts = 0;
};

class UiPass;

// Draws a world as its enabled cameras see it, into the device's target,
// once the frame's simulation is over. It reads the world and writes nothing
// back: extract a flat list of what is to be drawn, sort it per camera
// (opaque surfaces by material then near to far, see-through ones and
// effects far to near), then submit.
class FrameRenderer {
public:
    explicit FrameRenderer(Device& device);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The world as its cameras see it, then its user interface: camera and
    // world canvases in their camera's view after its scene, depth-tested;
    // overlay canvases over everything, in frame pixels.
    FrameStats Draw(const World& world);

    // What turns the canvases into the draw list (its default font), and
    // the list of the last frame drawn.
    UiBatcher& Ui() { return ui_; }
    const UiDrawList& LastUi() const { return ui_.Last(); }

private:
    struct MeshItem {
        std::shared_ptr<const Mesh> mesh;
        const Material* material;  // none draws plain white
        const GameObject* object;
        glm::mat4 model;
        int layer;
        bool transparent;
        bool outlined;
        Color outlineColor;
        bool glows;  // the outline's inner glow tints the surface
        Color glowColor;
    };
    struct LightItem {
        glm::vec4 pos, color, spot;
    };
    // A range of the per-camera stream geometry, or a see-through mesh.
    struct BlendedItem {
        float depth;
        int meshIndex;  // -1 for stream geometry
        int first, count;
    };

    void Extract(const World& world);
    // False when the camera's rect covers no pixel (nothing drawn).
    bool DrawCamera(const Camera& camera, FrameStats& stats);
    void BuildRibbon(const std::vector<glm::vec3>& points, const std::vector<Color>& colors,
                     const std::vector<float>& widths, const glm::vec3& eye, bool ortho, const glm::vec3& forward);
    // Draws with the lit program the material needs, switching from `current` when it must.
    void DrawMesh(const MeshItem& item, ProgramKind& current, FrameStats& stats);
    // Binds a lit program, setting this camera's shared uniforms the first time.
    const Device::ProgramInfo& UseLit(ProgramKind kind);
    // The material's main texture on the GPU; 0 for none or one that cannot be read.
    unsigned MainTexture(const Material& m);

    // A terrain's height grid as a mesh, made once per grid.
    std::shared_ptr<const Mesh> TerrainMesh(const std::shared_ptr<const HeightFieldData>& grid);

    // Earth, for terrain whose object has no renderer with a material.
    const Material* TerrainLook();

    Device& device_;
    std::filesystem::path contentDir_;
    unsigned litReady_ = 0;  // lit programs whose camera uniforms are set, by ProgramKind bit
    std::shared_ptr<Material> terrainLook_;
    struct TerrainEntry {
        std::weak_ptr<const HeightFieldData> grid;
        std::shared_ptr<const Mesh> mesh;
    };
    std::unordered_map<const HeightFieldData*, TerrainEntry> terrains_;
    std::vector<const Camera*> cameras_;
    std::vector<MeshItem> meshes_;
    std::vector<LightItem> lights_;
    std::vector<const LineRenderer*> lines_;
    std::vector<const TrailRenderer*> trails_;
    std::vector<const ParticleSystem*> particleSystems_;
    Color ambient_;
    // Reused from frame to frame so a steady scene allocates nothing.
    std::vector<int> opaque_;
    std::vector<BlendedItem> blended_;
    std::vector<float> stream_;
    std::vector<float> sortedStream_;
    std::vector<glm::vec3> points_;
    std::vector<Color> colors_;
    std::vector<float> widths_;
    std::vector<Particle> particles_;
    glm::mat4 viewProj_{1.0f};
    UiBatcher ui_;
    std::unique_ptr<UiPass> uiPass_;  // made with the first frame that has an interface
};

}  // namespace engine::gfx

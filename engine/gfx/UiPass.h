#pragma once

#include <cstdint>
#include <unordered_map>

#include <glm/mat4x4.hpp>

#include "engine/ui/UiDrawList.h"

namespace engine {
class Camera;
}

namespace engine::gfx {

class Device;

// The GPU half of drawing the user interface: the draw list's geometry in
// one vertex and one index buffer per frame, a GPU copy of each sprite and
// glyph atlas it samples (kept by the handle's Id(), refreshed when the
// handle says it changed), and the batches drawn in list order with
// straight-alpha blending, neighbours on one texture in one draw call.
class UiPass {
public:
    explicit UiPass(Device& device);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // The frame's geometry and the textures it samples, once per frame before any Draw.
    void Upload(const UiDrawList& list);
    // Draws the batches seen through `camera` (none: the overlay, in frame
    // pixels) with the given view-projection into the viewport as it is
    // set; camera batches are depth-tested against the scene without
    // writing depth. Returns the draw calls made.
    int Draw(const UiDrawList& list, const Camera* camera, const glm::mat4& viewProj);

private:
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    unsigned TextureFor(const UiTexture& texture);

    Device& device_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vboCapacity_ = 0, iboCapacity_ = 0;  // bytes
    unsigned white_ = 0;
    std::unordered_map<std::uint64_t, GpuTexture> sprites_;
    std::unordered_map<std::uint64_t, GpuTexture> atlases_;
    std::uint64_t frame_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine::gfx

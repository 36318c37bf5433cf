#pragma once

#include "engine/core/Color.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class GlyphAtlas;
class Texture2D;

// What the renderer consumes to draw the user interface: indexed triangles
// in batches, each batch one texture, in draw order (later over earlier).
// Nothing here calls the GPU; the renderer keeps one GPU texture per
// handle's Id() and refreshes it when the handle says it changed.

struct UiVertex {
    glm::vec3 position{0.0f};  // frame pixels (x, y; z = 0) or world units: see UiBatch::camera
    glm::vec2 uv{0.0f};        // 0 to 1 across the texture, v up from its bottom row
    Color color = Color::White();  // multiplies the texture's colour (straight alpha)
};

// Which picture a batch samples.
struct UiTexture {
    enum class Kind : std::uint8_t {
        White = 0,       // none: the vertex colour alone (plain images, carets, sprites without pixels)
        Sprite = 1,      // a readable texture's colours; re-upload when its Version() changes
        GlyphAtlas = 2,  // coverage only: colour = vertex colour with alpha times coverage
    };
    Kind kind = Kind::White;
    const Texture2D* texture = nullptr;  // Sprite
    GlyphAtlas* atlas = nullptr;         // GlyphAtlas: upload its dirty rows, then ClearDirty()

    bool operator==(const UiTexture&) const = default;
};

struct UiBatch {
    const Canvas* canvas = nullptr;  // the root canvas it belongs to
    // None: positions are pixels of the frame, (0, 0) at its lower left, drawn
    // over everything. Else world positions seen through this camera, drawn
    // in its view after the scene it sees (camera-mode and world canvases).
    const Camera* camera = nullptr;
    UiTexture texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int widgets = 0;  // graphics merged into it
};

struct UiDrawList {
    int frameWidth = 0, frameHeight = 0;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise or not: draw without culling
    std::vector<UiBatch> batches;
    int widgets = 0;      // graphics drawn
    int textLayouts = 0;  // texts laid out in this build (0 when none changed)

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        widgets = textLayouts = 0;
    }
};

}  // namespace engine

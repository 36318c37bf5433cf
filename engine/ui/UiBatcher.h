#pragma once

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Canvas;
class Font;
class Graphic;
class Image;
class InputField;
class Text;
class TextMesh;
class Transform;
class World;

// Turns a world's canvases into one UiDrawList per frame, without touching
// the GPU or any game state: the renderer's half of drawing the user
// interface that can be tested headless.
//
// Canvases come in the event system's stacking order (camera-mode and world
// canvases first, by camera depth and sorting order; then overlay canvases
// by sorting order), objects in hierarchy order inside each; consecutive
// graphics on one texture share a batch. Positions on the screen are scaled
// from the screen's size (the layout's, 1080 x 1920 unless changed) to the
// frame's.
//
// Text meshes (labels floating in the scene) come first, through the main
// camera: each is laid out in its object's x-y plane, centred on it, its
// lines `fontSize` times `characterSize` tenths of a metre high (a font size
// of 0 is 13), in its colour, from the same fonts as the canvases' texts.
//
// Each text keeps its last layout; a frame where a text's string, font,
// size, rectangle and wrapping are as before lays nothing out again.
class UiBatcher {
public:
    // The font of texts that name none. Without one the world's asset
    // "DejaVu Sans" is used when there is one; a text with no font at all
    // draws nothing (one warning).
    void SetDefaultFont(std::shared_ptr<Font> font) { defaultFont_ = std::move(font); }

    const UiDrawList& Build(World& world, int frameWidth, int frameHeight);
    const UiDrawList& Last() const { return list_; }

private:
    struct CachedText {
        std::uint64_t instanceId = 0;
        std::string text;
        const Font* font = nullptr;
        TextLayoutSettings settings;
        TextLayout layout;
        bool used = false;
    };
    struct Space {
        const Canvas* canvas = nullptr;
        const Camera* camera = nullptr;
        glm::vec2 frameScale{1.0f};  // frame pixels per screen pixel
        float rootScale = 1.0f;      // the root canvas's world scale
    };

    void EmitCanvas(Canvas& canvas, const Space& space);
    void EmitGraphic(Graphic& graphic, Transform& t, const Space& space);
    void EmitImage(Image& image, const Rect& rect, const Color& color);
    void EmitText(Text& text, const Rect& rect, const Color& color, float pixelsPerUnit, const InputField* caretOf);
    const TextLayout* LayOut(const void* key, std::uint64_t instanceId, const std::string& string, Font& font,
                             const TextLayoutSettings& settings);
    Font* FontFor(Text& text, World& world);
    Font* DefaultFont(World& world);
    void EmitTextMeshes(World& world);
    // A layout's glyph quads (and nothing else) into the current space.
    void EmitGlyphs(Font& font, const TextLayout& layout, const Color& color);

    // Geometry in the current graphic's own space, moved to the batch's space on the way in.
    void BeginGraphic(const UiTexture& texture, const glm::mat4& toSpace, const Space& space);
    void Quad(const Rect& rect, const Rect& uv, const Color& color);
    void Fan(const std::vector<glm::vec2>& points, const Rect& rect, const Rect& uv, const Color& color);
    void Added(std::uint32_t indices);
    std::uint32_t Vertex(const glm::vec2& local, const glm::vec2& uv, const Color& color);

    UiDrawList list_;
    std::shared_ptr<Font> defaultFont_;
    bool warnedNoFont_ = false;
    std::unordered_map<const void*, CachedText> texts_;  // by Text or TextMesh
    std::unordered_set<const Graphic*> hidden_;
    std::unordered_map<const Graphic*, Color> tints_;
    std::unordered_map<const Text*, const InputField*> carets_;
    std::vector<Transform*> stack_;
    World* world_ = nullptr;
    Space currentSpace_;
    glm::mat4 toSpace_{1.0f};
    bool overlay_ = true;
    bool countWidget_ = false;
    glm::vec2 frameScale_{1.0f};
};

}  // namespace engine

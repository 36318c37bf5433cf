/*
 * Turns the world's canvases and text meshes into one draw list of vertices, indices and batches
 * for a frame. Build first walks the canvases to learn what widgets tint, hide or give a caret,
 * then emits the text meshes and after them the canvases. A graphic opens or joins a batch in
 * BeginGraphic, and Quad and Fan add geometry to the last batch through Vertex and Added, so
 * BeginGraphic must come first. toSpace_ and currentSpace_ carry the transform and canvas between
 * these steps. Text layouts are cached from frame to frame.
 */
#include "engine/ui/UiBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Color Multiply(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

float WorldScaleX(const Transform& t) { return glm::length(glm::vec3(t.LocalToWorldMatrix()[0])); }

// The sprite's shape fitted inside the rectangle, centred.
Rect FitAspect(const Rect& r, float spriteWidth, float spriteHeight) {
    if (spriteWidth <= 0.0f || spriteHeight <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    const float aspect = spriteWidth / spriteHeight;
    // A square sprite in a 200 by 100 rectangle has aspect 1 against 2, so it becomes 100 wide and
    // moves right by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    }
    const float h = r.width / aspect;
    return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
}

// The outline of a radial fill in the square [-1, 1]: the centre, then the
// points where the swept edge meets the square's sides and the corners
// in between, in sweep order.
std::vector<glm::vec2> RadialOutline(float amount, int origin, bool clockwise) {
    // Origins 1, 2 and 3 start at the middle of the right, top and left side, any other at the
    // bottom; angles grow counterclockwise.
    const float startAngle = (origin == 1 ? 0.0f : origin == 2 ? 0.5f : origin == 3 ? 1.0f : -0.5f) * kPi;
    const float sweep = amount * 2.0f * kPi;
    const float dir = clockwise ? -1.0f : 1.0f;
    auto onSquare = [](float angle) {
        glm::vec2 d(std::cos(angle), std::sin(angle));
        // Dividing by the larger component pushes a point of the unit circle out to the square's
        // side, so 45 degrees becomes (1, 1).
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    std::vector<std::pair<float, glm::vec2>> along;  // distance along the sweep, point
    for (int k = 0; k < 4; ++k) {
        // rel is how far the sweep travels before it reaches this corner. For half a clockwise
        // turn from the bottom, the corner at 225 degrees lies 45 degrees along and the one at 135
        // lies 135 along, both within the sweep of 180; the other two, 225 and 315 along, are left
        // out. The outline is then the centre, (0, -1), (-1, -1), (-1, 1) and (0, 1): the left
        // half.
        const float corner = (0.25f + 0.5f * static_cast<float>(k)) * kPi;
        float rel = std::fmod(dir * (corner - startAngle), 2.0f * kPi);
        if (rel < 0.0f) rel += 2.0f * kPi;
        if (rel > 0.0f && rel < sweep) along.emplace_back(rel, onSquare(corner));
    }
    std::sort(along.begin(), along.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<glm::vec2> points{glm::vec2(0.0f), onSquare(startAngle)};
    for (const auto& [rel, p] : along) points.push_back(p);
    points.push_back(onSquare(startAngle + dir * sweep));
    return points;
}

}  // namespace

Font* UiBatcher::FontFor(Text& text, World& world) {
    if (text.font) return text.font.get();
    return DefaultFont(world);
}

Font* UiBatcher::DefaultFont(World& world) {
    // The search repeats on each call until a font turns up, but the warning is given once.
    if (!defaultFont_) defaultFont_ = world.Assets().Find<Font>("DejaVu Sans");
    if (!defaultFont_ && !warnedNoFont_) {
        warnedNoFont_ = true;
        Log::Warning("No font for texts that name none: they are not drawn");
    }
    return defaultFont_.get();
}

// The returned list is a member that the next Build clears and fills again.
const UiDrawList& UiBatcher::Build(World& world, int frameWidth, int frameHeight) {
    list_.Clear();
    list_.frameWidth = frameWidth;
    list_.frameHeight = frameHeight;
    world_ = &world;
    // Layouts that no text asks for during this build are dropped at its end, so entries of
    // vanished texts do not pile up.
    for (auto& [k, t] : texts_) t.used = false;

    EventSystem* es = world.GetSystem<EventSystem>();
    std::vector<Canvas*> canvases = es ? es->StackedRootCanvases() : std::vector<Canvas*>{};
    auto cameraOf = [](Canvas* c) -> Camera* {
        if (c->GetRenderMode() == RenderMode::WorldSpace) return c->WorldCamera() ? c->WorldCamera() : Camera::Main();
        return c->EventCamera();
    };
    // What is seen through cameras first, the overlay last, each group in its stacking order.
    std::stable_partition(canvases.begin(), canvases.end(), [&](Canvas* c) { return cameraOf(c) != nullptr; });

    // What widgets decide about other graphics: state tints, hidden marks
    // and placeholders, the carets of focused fields.
    hidden_.clear();
    tints_.clear();
    carets_.clear();
    // This pass is finished for all the canvases before anything is emitted, because a widget can
    // hide or tint a graphic that is drawn before the widget itself is reached.
    for (Canvas* c : canvases) {
        stack_.assign(1, c->transform());
        while (!stack_.empty()) {
            Transform* t = stack_.back();
            stack_.pop_back();
            for (const auto& comp : t->gameObject()->Components()) {
                auto* sel = dynamic_cast<Selectable*>(comp.get());
                if (!sel || !sel->IsActiveAndEnabled()) continue;
                if (Graphic* g = sel->TargetGraphic()) tints_[g] = sel->StateTint();
                if (auto* toggle = dynamic_cast<Toggle*>(sel); toggle && !toggle->IsOn() && toggle->graphic)
                    hidden_.insert(toggle->graphic.Get());
                if (auto* field = dynamic_cast<InputField*>(sel)) {
                    if ((!field->GetText().empty() || !field->Composition().empty()) && field->placeholder) hidden_.insert(field->placeholder.Get());
                    if (field->IsFocused() && field->textComponent) carets_[field->textComponent.Get()] = field;
                }
            }
            const auto& children = t->Children();
            // Pushing in reverse makes the first child come off the stack first, so a parent
            // precedes its children and siblings keep their order. An inactive child is not
            // pushed, which skips its whole subtree.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if ((*it)->gameObject()->ActiveSelf()) stack_.push_back(*it);
        }
    }

    // Maps screen pixels to frame pixels: a 1920 wide screen drawn into a 960 wide frame gives
    // 0.5. A screen without a size counts as scale 1.
    const glm::vec2 frameScale(Screen::Width() > 0 ? static_cast<float>(frameWidth) / static_cast<float>(Screen::Width()) : 1.0f,
                               Screen::Height() > 0 ? static_cast<float>(frameHeight) / static_cast<float>(Screen::Height()) : 1.0f);
    EmitTextMeshes(world);
    for (Canvas* c : canvases) {
        Space space;
        space.canvas = c;
        space.camera = cameraOf(c);
        space.frameScale = frameScale;
        space.rootScale = WorldScaleX(*c->transform());
        EmitCanvas(*c, space);
    }

    for (auto it = texts_.begin(); it != texts_.end();)
        it = it->second.used ? std::next(it) : texts_.erase(it);
    world_ = nullptr;
    return list_;
}

void UiBatcher::EmitCanvas(Canvas& canvas, const Space& space) {
    stack_.assign(1, canvas.transform());
    while (!stack_.empty()) {
        Transform* t = stack_.back();
        stack_.pop_back();
        // A hidden or disabled graphic is skipped alone; its children are still visited.
        if (Graphic* g = t->gameObject()->GetComponent<Graphic>(); g && g->IsActiveAndEnabled() && !hidden_.count(g))
            EmitGraphic(*g, *t, space);
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->gameObject()->ActiveSelf()) stack_.push_back(*it);
    }
}

void UiBatcher::EmitGraphic(Graphic& graphic, Transform& t, const Space& space) {
    RectTransform* rt = t.gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const Rect rect = rt->GetRect();
    Color color = graphic.GetColor();
    if (auto tint = tints_.find(&graphic); tint != tints_.end()) color = Multiply(color, tint->second);
    const glm::mat4 world = t.LocalToWorldMatrix();
    currentSpace_ = space;
    // Comparing index counts shows whether the graphic drew anything, and only then is it counted
    // as a widget.
    const std::size_t indicesBefore = list_.indices.size();
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        const auto& sprite = image->GetSprite();
        UiTexture texture;
        if (sprite && sprite->Texture() && sprite->Texture()->IsReadable()) {
            texture.kind = UiTexture::Kind::Sprite;
            texture.texture = sprite->Texture().get();
        }
        BeginGraphic(texture, world, space);
        EmitImage(*image, rect, color);
    } else if (auto* text = dynamic_cast<Text*>(&graphic)) {
        const float scale = space.rootScale > 0.0f ? WorldScaleX(t) / space.rootScale : 1.0f;
        // Text scaled 2 under a root scaled 0.5 has a world scale of 1, so scale is 2; with a
        // scaleFactor of 1.5 and a frame at half the screen's height, ppu is 1.5.
        const float ppu = scale * space.canvas->scaleFactor * space.frameScale.y;
        auto caret = carets_.find(text);
        // EmitGlyphs reads toSpace_ for its own BeginGraphic call, so it has to be set before
        // EmitText.
        toSpace_ = world;
        EmitText(*text, rect, color, ppu, caret == carets_.end() ? nullptr : caret->second);
    }
    if (list_.indices.size() != indicesBefore) ++list_.widgets;
    if (!list_.batches.empty() && list_.batches.back().indexCount == 0) list_.batches.pop_back();
}

void UiBatcher::BeginGraphic(const UiTexture& texture, const glm::mat4& toSpace, const Space& space) {
    toSpace_ = toSpace;
    countWidget_ = true;
    overlay_ = space.camera == nullptr;
    frameScale_ = space.frameScale;
    const auto first = static_cast<std::uint32_t>(list_.indices.size());
    if (!list_.batches.empty()) {
        UiBatch& last = list_.batches.back();
        // Only the last batch may be joined: adding to an earlier one would draw this graphic
        // beneath others that come between.
        if (last.canvas == space.canvas && last.camera == space.camera && last.texture == texture) return;
        if (last.indexCount == 0) list_.batches.pop_back();  // the graphic before drew nothing
    }
    UiBatch b;
    b.canvas = space.canvas;
    b.camera = space.camera;
    b.texture = texture;
    b.firstIndex = first;
    list_.batches.push_back(b);
}

std::uint32_t UiBatcher::Vertex(const glm::vec2& local, const glm::vec2& uv, const Color& color) {
    glm::vec3 p(toSpace_ * glm::vec4(local, 0.0f, 1.0f));
    // Overlay points are scaled to frame pixels and flattened to z 0; those seen by a camera stay
    // in world space.
    if (overlay_) p = glm::vec3(p.x * frameScale_.x, p.y * frameScale_.y, 0.0f);
    list_.vertices.push_back(UiVertex{p, uv, color});
    return static_cast<std::uint32_t>(list_.vertices.size() - 1);
}

void UiBatcher::Added(std::uint32_t indices) {
    UiBatch& b = list_.batches.back();
    b.indexCount += indices;
    // The flag lets a graphic of many quads count once in its batch; BeginGraphic raises it again.
    if (countWidget_) ++b.widgets;
    countWidget_ = false;
}

void UiBatcher::Quad(const Rect& r, const Rect& uv, const Color& color) {
    // Rectangles without area add nothing, so a sliced image with no border comes out as its
    // middle piece alone.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const std::uint32_t a = Vertex(r.Min(), uv.Min(), color);
    const std::uint32_t b = Vertex({r.XMax(), r.YMin()}, {uv.XMax(), uv.YMin()}, color);
    const std::uint32_t c = Vertex(r.Max(), uv.Max(), color);
    const std::uint32_t d = Vertex({r.XMin(), r.YMax()}, {uv.XMin(), uv.YMax()}, color);
    list_.indices.insert(list_.indices.end(), {a, b, c, a, c, d});
    Added(6);
}

void UiBatcher::Fan(const std::vector<glm::vec2>& points, const Rect& r, const Rect& uv, const Color& color) {
    // Points in the square [-1, 1] spread over the rectangle and the texture alike.
    const std::uint32_t first = static_cast<std::uint32_t>(list_.vertices.size());
    for (const glm::vec2& q : points) {
        const glm::vec2 t = (q + 1.0f) * 0.5f;
        Vertex(r.Min() + t * r.Size(), uv.Min() + t * uv.Size(), color);
    }
    // Each triangle joins the first point to two neighbours, so five points make three triangles.
    // Writing k + 1 on the left avoids an unsigned wraparound when there are no points.
    for (std::uint32_t k = 1; k + 1 < points.size(); ++k) {
        list_.indices.insert(list_.indices.end(), {first, first + k, first + k + 1});
        Added(3);
    }
}

void UiBatcher::EmitImage(Image& image, const Rect& rect, const Color& color) {
    const auto& sprite = image.GetSprite();
    // Without a texture the sizes are 0: sliced images then fall through to a plain quad, and
    // FitAspect changes nothing.
    const float sw = sprite && sprite->Texture() ? static_cast<float>(sprite->Texture()->Width()) : 0.0f;
    const float sh = sprite && sprite->Texture() ? static_cast<float>(sprite->Texture()->Height()) : 0.0f;
    const Rect fullUv(0.0f, 0.0f, 1.0f, 1.0f);
    Rect r = rect;
    if (image.preserveAspect && image.type != Image::Type::Sliced && sprite) r = FitAspect(r, sw, sh);

    if (image.type == Image::Type::Sliced && sprite && sw > 0.0f && sh > 0.0f) {
        glm::vec4 border = sprite->Border();  // left, bottom, right, top in sprite pixels = canvas units
        // Corners larger than the rectangle shrink together so they still meet.
        const float fx = border.x + border.z > r.width && border.x + border.z > 0.0f ? r.width / (border.x + border.z) : 1.0f;
        const float fy = border.y + border.w > r.height && border.y + border.w > 0.0f ? r.height / (border.y + border.w) : 1.0f;
        // Borders of 30 and 30 in a width of 40 give fx = 2/3: the corners take 20 each and the
        // middle column has no width left.
        const float xs[4] = {r.XMin(), r.XMin() + border.x * fx, r.XMax() - border.z * fx, r.XMax()};
        const float ys[4] = {r.YMin(), r.YMin() + border.y * fy, r.YMax() - border.w * fy, r.YMax()};
        // Texture cuts use the unshrunk border, so a squeezed corner still shows all its pixels; a
        // left border of 16 in a 64 wide sprite ends at u = 0.25.
        const float us[4] = {0.0f, border.x / sw, 1.0f - border.z / sw, 1.0f};
        const float vs[4] = {0.0f, border.y / sh, 1.0f - border.w / sh, 1.0f};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                Quad(Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
                     Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]), color);
        return;
    }
    if (image.type != Image::Type::Filled) {
        Quad(r, fullUv, color);
        return;
    }
    const float a = image.FillAmount();
    if (a <= 0.0f) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            const bool fromRight = image.fillOrigin == 1;
            // Rectangle and texture are cut alike, so the picture is uncovered, not squeezed. A
            // quarter fill from the right of a 200 wide rectangle at x 0 draws from 150 to 200
            // with u from 0.75 to 1.
            const float x = fromRight ? r.x + r.width * (1.0f - a) : r.x;
            Quad(Rect(x, r.y, r.width * a, r.height), Rect(fromRight ? 1.0f - a : 0.0f, 0.0f, a, 1.0f), color);
            return;
        }
        case Image::FillMethod::Vertical: {
            const bool fromTop = image.fillOrigin == 1;
            const float y = fromTop ? r.y + r.height * (1.0f - a) : r.y;
            Quad(Rect(r.x, y, r.width, r.height * a), Rect(0.0f, fromTop ? 1.0f - a : 0.0f, 1.0f, a), color);
            return;
        }
        case Image::FillMethod::Radial360:
            if (a >= 1.0f) Quad(r, fullUv, color);
            else Fan(RadialOutline(a, image.fillOrigin, image.fillClockwise), r, fullUv, color);
            return;
    }
}

void UiBatcher::EmitTextMeshes(World& world) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    world.ForEachObject([&](GameObject& g) {
        for (const auto& comp : g.Components()) {
            // The class must match exactly, which is what makes the static_cast below valid.
            if (&comp->GetClass() != &TextMesh::StaticClass() || !comp->Enabled()) continue;
            auto& mesh = static_cast<TextMesh&>(*comp);
            if (mesh.text.empty()) continue;
            Font* font = DefaultFont(world);
            if (!font) return false;
            // Laid out in font units rasterised twice as sharp, then scaled to metres.
            constexpr float kSharpness = 2.0f;
            const float size = static_cast<float>(mesh.fontSize > 0 ? mesh.fontSize : 13);
            // With characterSize 1 a font unit is 0.1 metres, so a font size of 13 comes to 1.3
            // metres.
            const float metresPerUnit = mesh.characterSize * 0.1f;
            TextLayoutSettings s;
            // An empty rectangle with centred, overflowing text places the text around the
            // object's origin.
            s.rect = Rect(0.0f, 0.0f, 0.0f, 0.0f);
            s.fontSize = size;
            s.pixelsPerUnit = kSharpness;
            s.alignment = TextAnchor::MiddleCenter;
            s.horizontalOverflow = HorizontalWrapMode::Overflow;
            s.verticalOverflow = VerticalWrapMode::Overflow;
            const TextLayout* layout = LayOut(&mesh, mesh.InstanceId(), mesh.text, *font, s);
            Space space;
            space.camera = camera;
            currentSpace_ = space;
            const std::size_t before = list_.indices.size();
            toSpace_ = g.transform()->LocalToWorldMatrix() *
                       glm::scale(glm::mat4(1.0f), glm::vec3(metresPerUnit, metresPerUnit, 1.0f));
            EmitGlyphs(*font, *layout, mesh.color);
            if (list_.indices.size() != before) ++list_.widgets;
        }
        return true;
    });
    if (!list_.batches.empty() && list_.batches.back().indexCount == 0) list_.batches.pop_back();
}

const TextLayout* UiBatcher::LayOut(const void* key, std::uint64_t instanceId, const std::string& string, Font& font,
                                    const TextLayoutSettings& settings) {
    // The key is an object's address, which a later object may take over, so the instance id is
    // compared too. A changed atlas generation also forces a fresh layout, because the stored
    // quads point into the older one.
    CachedText& c = texts_[key];
    c.used = true;
    if (c.instanceId == instanceId && c.font == &font && c.settings == settings && c.text == string &&
        c.layout.atlasGeneration == font.Atlas().Generation())
        return &c.layout;
    c.instanceId = instanceId;
    c.font = &font;
    c.settings = settings;
    c.text = string;
    c.layout = LayOutText(font, c.text, settings);
    ++list_.textLayouts;
    return &c.layout;
}

void UiBatcher::EmitText(Text& text, const Rect& rect, const Color& color, float pixelsPerUnit,
                         const InputField* caretOf) {
    Font* font = FontFor(text, *world_);
    if (!font) return;
    TextLayoutSettings s;
    s.rect = rect;
    s.fontSize = static_cast<float>(text.fontSize);
    s.pixelsPerUnit = pixelsPerUnit;
    s.lineSpacing = text.lineSpacing;
    s.alignment = text.alignment;
    s.horizontalOverflow = text.horizontalOverflow;
    s.verticalOverflow = text.verticalOverflow;
    const TextLayout* layout = LayOut(&text, text.InstanceId(), text.GetText(), *font, s);
    const glm::mat4 toSpace = toSpace_;
    EmitGlyphs(*font, *layout, color);
    if (caretOf) {
        const double t = world_->TimeData().unscaledTime;
        const float rate = caretOf->caretBlinkRate;
        // The caret shows for the first half of each blink period. At rate 2 and time 10.3 the
        // product 20.6 leaves 0.6, so it is off; at 10.6 it leaves 0.2 and is on. A rate of 0 or
        // below keeps it lit.
        const bool on = rate <= 0.0f || std::fmod(t * static_cast<double>(rate), 1.0) < 0.5;
        if (on) {
            // The caret does not use the glyph atlas, so it cannot share the glyphs' batch, and it
            // comes after them to lie on top.
            BeginGraphic(UiTexture{}, toSpace, currentSpace_);
            Quad(Rect(layout->caret.x, layout->caret.y, caretOf->caretWidth, layout->caretHeight), Rect(0, 0, 1, 1),
                 caretOf->caretColor);
        }
    }
}

void UiBatcher::EmitGlyphs(Font& font, const TextLayout& layout, const Color& color) {
    UiTexture atlas;
    atlas.kind = UiTexture::Kind::GlyphAtlas;
    atlas.atlas = &font.Atlas();
    // The atlas is read for its size only after the layout, which may have grown it.
    const float aw = static_cast<float>(font.Atlas().Width()), ah = static_cast<float>(font.Atlas().Height());
    BeginGraphic(atlas, toSpace_, currentSpace_);
    // In a 256 high atlas, a 32 high glyph at the top row has v from 0.875 to 1.
    for (const GlyphQuad& q : layout.quads) {
        // Atlas rows run from the top; texture coordinates from the bottom.
        Rect uv(q.atlasX / aw, 1.0f - (q.atlasY + q.atlasHeight) / ah, q.atlasWidth / aw, q.atlasHeight / ah);
        Quad(q.rect, uv, color);
    }
}

}  // namespace engine

/*
 * Turns a frame's list of interface batches into GL draw calls. Upload has to come first: it
 * advances the frame count, brings textures up to date, drops sprites long unused and copies the
 * list's vertices and indices into one pair of buffers. Draw then reads those buffers for the same
 * list and submits just the batches of the camera it is given. Both get their textures from
 * TextureFor, which keeps GPU copies keyed by id.
 */
#include "engine/gfx/UiPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/gfx/Device.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Texture2D.h"

namespace engine::gfx {

namespace {

// A sprite's copy unused this many frames is let go (its screen has been closed a while).
constexpr std::uint64_t kKeepUnusedFrames = 600;

// Adding 0.5 before the cut rounds to nearest: 0.5 gives 128, and 1 gives 255.5, cut to 255. The
// clamp keeps brighter colours from overflowing the byte.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void SetSampling(GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// One glDrawElements covers a single unbroken index range, so b must also start where a ends: with
// a at 12 holding 6 indices, b has to start at 18.
bool SameDraw(const UiBatch& a, const UiBatch& b) {
    return a.camera == b.camera && a.texture == b.texture && a.firstIndex + a.indexCount == b.firstIndex;
}

}  // namespace

UiPass::UiPass(Device& device) : device_(device) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and the attribute pointers, so it is bound
    // before they are set; Draw then needs to bind nothing else for geometry.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = GLsizei(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    // Multiplying by white leaves the vertex colour as it is, so untextured graphics can use the
    // sprite path of the shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling(GL_CLAMP_TO_EDGE);
}

// The GL context must still be current here, as the names are freed through it.
UiPass::~UiPass() {
    for (auto* map : {&sprites_, &atlases_})
        for (auto& [key, t] : *map) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

// Returns the GL name for a batch's texture, uploading on first use or after a change. An upload
// leaves the texture bound but a cached hit binds nothing, so a caller that draws must bind the
// result itself.
unsigned UiPass::TextureFor(const UiTexture& texture) {
    switch (texture.kind) {
        case UiTexture::Kind::White:
            return white_;
        case UiTexture::Kind::Sprite: {
            const Texture2D* t = texture.texture;
            // A sprite without usable pixels falls back to white and shows its vertex colours
            // alone.
            if (!t || !t->IsReadable() || t->Width() <= 0 || t->Height() <= 0) return white_;
            GpuTexture& g = sprites_[t->Id()];
            // Stamped before the early return below, so a sprite served from the cache still
            // counts as used.
            g.lastFrame = frame_;
            if (g.id && g.version == t->Version()) return g.id;
            // Rows from the bottom, as GL keeps them.
            const auto& px = t->Pixels();
            bytes_.resize(px.size() * 4);
            for (std::size_t i = 0; i < px.size(); ++i) {
                bytes_[i * 4 + 0] = Byte(px[i].r);
                bytes_[i * 4 + 1] = Byte(px[i].g);
                bytes_[i * 4 + 2] = Byte(px[i].b);
                bytes_[i * 4 + 3] = Byte(px[i].a);
            }
            if (!g.id) glGenTextures(1, &g.id);
            glBindTexture(GL_TEXTURE_2D, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         bytes_.data());
            SetSampling(t->GetWrapMode() == Texture2D::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            g.version = t->Version();
            g.width = t->Width();
            g.height = t->Height();
            return g.id;
        }
        case UiTexture::Kind::GlyphAtlas: {
            GlyphAtlas* a = texture.atlas;
            if (!a) return white_;
            GpuTexture& g = atlases_[a->Id()];
            g.lastFrame = frame_;
            // Rows go up as the atlas keeps them (top row first): the
            // shader turns the texture coordinates over for coverage.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (!g.id || a->SizeChanged() || g.width != a->Width() || g.height != a->Height()) {
                if (!g.id) glGenTextures(1, &g.id);
                glBindTexture(GL_TEXTURE_2D, g.id);
                // At one byte a pixel, a row 5 wide is 5 bytes; under GL's default alignment of 4
                // it would be read as 8 and the rows would shear.
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a->Width(), a->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                             a->Pixels().data());
                SetSampling(GL_CLAMP_TO_EDGE);
                g.width = a->Width();
                g.height = a->Height();
            } else if (a->Dirty()) {
                glBindTexture(GL_TEXTURE_2D, g.id);
                // The bottom row is exclusive: a span from 5 to 9 sends 4 rows, starting 5 * width
                // bytes into the pixels.
                const int top = std::max(0, a->DirtyTop()), bottom = std::min(a->Height(), a->DirtyBottom());
                if (bottom > top)
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, a->Width(), bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                                    a->Pixels().data() + std::size_t(top) * std::size_t(a->Width()));
            }
            a->ClearDirty();
            return g.id;
        }
    }
    return white_;
}

void UiPass::Upload(const UiDrawList& list) {
    ++frame_;
    // Stamps the list's sprites with the new frame number before the sweep, which therefore cannot
    // delete one that Draw is about to use.
    for (const UiBatch& b : list.batches) TextureFor(b.texture);
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // A sprite last used in frame 100 is kept through frame 700 and deleted in 701.
        if (frame_ - it->second.lastFrame > kKeepUnusedFrames) {
            glDeleteTextures(1, &it->second.id);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    if (list.indices.empty()) return;
    // The index buffer target belongs to the bound vertex array, so this makes the second fill
    // reach ibo_; the array buffer target does not, and is bound separately.
    glBindVertexArray(vao_);
    auto fill = [](GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
        if (bytes > capacity) {
            // Growth at least doubles, so a slowly growing interface seldom reallocates: 1200
            // bytes into a capacity of 1000 makes it 2000.
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    };
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    fill(GL_ARRAY_BUFFER, list.vertices.data(), list.vertices.size() * sizeof(UiVertex), vboCapacity_);
    fill(GL_ELEMENT_ARRAY_BUFFER, list.indices.data(), list.indices.size() * sizeof(std::uint32_t), iboCapacity_);
    glBindVertexArray(0);
}

// Draws in list order and returns the number of draw calls. A null camera picks the batches that
// have none, drawn without a depth test.
int UiPass::Draw(const UiDrawList& list, const Camera* camera, const glm::mat4& viewProj) {
    int calls = 0;
    bool ready = false;
    // Matches neither 0 nor 1, so the first batch drawn always sets the uniform.
    int coverage = -1;
    const auto& batches = list.batches;
    for (std::size_t i = 0; i < batches.size();) {
        const UiBatch& first = batches[i];
        std::uint32_t count = first.indexCount;
        std::size_t j = i + 1;
        // Neighbours on one texture (other canvases of the same camera) go out together.
        for (; j < batches.size() && SameDraw(batches[j - 1], batches[j]); ++j) count += batches[j].indexCount;
        const std::size_t next = j;
        // Checking the first batch is enough, as a joined run shares one camera.
        if (first.camera != camera || count == 0) {
            i = next;
            continue;
        }
        const Device::ProgramInfo& p = device_.Program(ProgramKind::Ui);
        if (!ready) {
            ready = true;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1i(p.mainTex, 0);
            glBindVertexArray(vao_);
            glEnable(GL_BLEND);
            // Alpha has its own source factor of one: 0.5 over an opaque target leaves 0.5 + 0.5 =
            // 1, where the colour factors would leave 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_CULL_FACE);
            // Depth is tested but not written, so a see-through graphic cannot hide those drawn
            // after it.
            glDepthMask(GL_FALSE);
            if (camera) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
        }
        const int wantCoverage = first.texture.kind == UiTexture::Kind::GlyphAtlas ? 1 : 0;
        if (wantCoverage != coverage) {
            glUniform1i(p.coverage, wantCoverage);
            coverage = wantCoverage;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(first.texture));
        // The offset is in bytes: first index 6 becomes 24.
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(first.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
        i = next;
    }
    // Runs only if the state was changed above. The depth mask matters beyond drawing, since
    // glClear obeys it too.
    if (ready) {
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    return calls;
}

}  // namespace engine::gfx

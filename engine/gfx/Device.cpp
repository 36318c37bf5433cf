/*
 * Owns the OpenGL ES context and what lives in it: the offscreen target, programs, textures, mesh
 * copies and the stream buffer. Either factory makes a Device and hands it to Start, which creates
 * the context and the stream's vertex array; Resize then has to succeed before there is a target
 * to bind. Programs, textures and meshes are made on first request and cached. Calls share GL's
 * binding state and several leave their own object bound, so callers bind what they need before
 * drawing. The destructor releases the GL objects while the context still exists.
 */
#include "engine/gfx/Device.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <glm/common.hpp>

#include "engine/gfx/Shaders.h"
#include "engine/render/Mesh.h"

namespace engine::gfx {

namespace {

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// On failure the shader is already deleted and `out` is 0, so the caller has only the other stage
// to clean up. The source must end in a null, since no length is passed.
bool Compile(GLenum stage, const char* source, GLuint& out, std::string& log) {
    out = glCreateShader(stage);
    glShaderSource(out, 1, &source, nullptr);
    glCompileShader(out);
    GLint ok = GL_FALSE;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    char text[2048] = {};
    glGetShaderInfoLog(out, sizeof text - 1, nullptr, text);
    log = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + text;
    glDeleteShader(out);
    out = 0;
    return false;
}

}  // namespace

std::unique_ptr<Device> Device::CreateOffscreen(std::string& why) {
    // Frames are drawn for files, never for a screen, whatever driver the
    // environment asks for; and Ctrl-C stays the program's own.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SdlError("SDL's offscreen video driver");
        return nullptr;
    }
    // The attributes act on windows and contexts made afterwards, so they come before
    // SDL_CreateWindow.
    SetContextAttributes();
    // The Device exists from here on so that its destructor balances SDL_InitSubSystem on every
    // later return.
    std::unique_ptr<Device> d(new Device());
    SDL_Window* window = SDL_CreateWindow("lantern", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        why = SdlError("an OpenGL ES 3 surface");
        return nullptr;  // the destructor lets SDL go
    }
    d->window_ = window;
    if (!d->Start(why)) return nullptr;  // the destructor lets the window and SDL go
    return d;
}

void Device::SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

std::unique_ptr<Device> Device::CreateForWindow(void* sdlWindow, std::string& why) {
    if (!sdlWindow) {
        why = "no window to draw on";
        return nullptr;
    }
    // The window's owner started SDL's video; the device holds it too, as
    // the offscreen one does, so its destructor's let-go is balanced.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SdlError("SDL's video");
        return nullptr;
    }
    std::unique_ptr<Device> d(new Device());
    d->window_ = sdlWindow;
    // Besides sparing the window in the destructor, a false value is what lets ShowInWindow and
    // ReadWindowPixels work; on an offscreen device they do nothing or return an empty image.
    d->ownsWindow_ = false;
    if (!d->Start(why)) return nullptr;
    return d;
}

bool Device::Start(std::string& why) {
    auto* window = static_cast<SDL_Window*>(window_);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = SdlError("an OpenGL ES 3 context");
        return false;
    }
    // Stored before the remaining checks, so that a failure below still has its context deleted by
    // the destructor.
    context_ = context;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        why = SdlError("making the OpenGL ES 3 context current");
        return false;
    }
    const std::string version = Version();
    // A prefix test: "OpenGL ES 3.2 ..." passes, while "OpenGL ES 2.0 ..." and the empty string
    // from a failed query are refused.
    if (version.rfind("OpenGL ES 3", 0) != 0) {
        why = "the context is \"" + version + "\", not OpenGL ES 3";
        return false;
    }
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    // Seven floats a vertex, 28 bytes: position at byte 0, colour at byte 12. Colour sits at
    // location 3 because mesh vertex arrays use 0 to 2 for position, normal and texture
    // coordinate. FrameRenderer's PushVertex writes this same order, so the two change together.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Order matters: GL objects go first, while the context is current, then the context, then the
// window it was made on. Without a context no GL object was ever made, so that part is skipped.
// SDL counts its subsystem users, so the last call gives back only this device's share.
Device::~Device() {
    if (context_) {
        for (auto& [key, m] : meshes_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& p : programs_)
            if (p.id) glDeleteProgram(p.id);
        for (auto& [path, t] : textures_)
            if (t) glDeleteTextures(1, &t);
        if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
        if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
        DestroyTarget();
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ && ownsWindow_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Device::Version() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text ? text : "";
}

// Zeroing the names makes a second call harmless, and zeroing the size makes the next Resize build
// a new target even for the same dimensions.
void Device::DestroyTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    fbo_ = colorRb_ = depthRb_ = 0;
    width_ = height_ = 0;
}

// The new size is recorded only once the framebuffer is complete. An out-of-range size leaves the
// old target as it was, but a target that turns out incomplete has already replaced the old one,
// so the device is then left with none. A successful rebuild leaves the new framebuffer bound.
bool Device::Resize(int width, int height, std::string& why) {
    if (width < 16 || height < 16 || width > 8192 || height > 8192) {
        why = "a frame of " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels: each side must be 16 to 8192";
        return false;
    }
    if (width == width_ && height == height_) return true;
    DestroyTarget();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    // Depth and stencil share one buffer; the outline pass in FrameRenderer needs the stencil
    // half.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        why = "the offscreen target of " + std::to_string(width) + "x" + std::to_string(height) +
              " is incomplete (status " + std::to_string(status) + ")";
        DestroyTarget();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void Device::Finish() const {
    glFinish();
}

void Device::BindTarget() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Empty until a Resize has succeeded, because framebuffer 0 would mean the window instead of the
// target.
Image Device::ReadPixels() const {
    if (!fbo_) return {};
    return ReadFramebuffer(fbo_, width_, height_);
}

Image Device::ReadWindowPixels(int windowWidth, int windowHeight) const {
    if (ownsWindow_ || windowWidth < 1 || windowHeight < 1) return {};
    return ReadFramebuffer(0, windowWidth, windowHeight);
}

// Leaves `fbo` bound, so a caller that goes on drawing has to bind its own target again.
Image Device::ReadFramebuffer(unsigned fbo, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    std::vector<std::uint8_t> bottomUp(std::size_t(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's rows start at the bottom; a picture's at the top.
    image.rgba.resize(bottomUp.size());
    const std::size_t row = std::size_t(width) * 4;
    // With a height of 3, picture row 0 is copied from GL row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.rgba[std::size_t(y) * row], &bottomUp[std::size_t(height - 1 - y) * row], row);
    return image;
}

void Device::ShowInWindow(int x, int y, int windowWidth, int windowHeight) const {
    if (ownsWindow_ || !fbo_) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test limits both clears and blits, so one left on by a camera would cut the bars
    // and the picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Source and destination have the same size, so nothing is scaled. The window's framebuffer
    // stays bound afterwards; the next frame has to call BindTarget first.
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Device::BuildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                          ProgramInfo& out, std::string& error) {
    GLuint vs = 0, fs = 0;
    std::string log;
    // The fragment shader is not compiled when the vertex shader fails. If only the fragment
    // shader fails, `vs` is nonzero and is deleted here.
    if (!Compile(GL_VERTEX_SHADER, vertexSource, vs, log) || !Compile(GL_FRAGMENT_SHADER, fragmentSource, fs, log)) {
        if (vs) glDeleteShader(vs);
        error = "the " + name + " program's " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; it lives until the program that holds it is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text - 1, nullptr, text);
        error = "the " + name + " program does not link: " + text;
        glDeleteProgram(program);
        return false;
    }
    // `out` is written only after a successful link, so on failure the caller's record keeps what
    // it had. Names the program does not use come back as -1, and GL ignores uniform calls on that
    // location.
    out = {};
    out.id = program;
    out.model = glGetUniformLocation(program, "uModel");
    out.viewProj = glGetUniformLocation(program, "uViewProj");
    out.normalMatrix = glGetUniformLocation(program, "uNormalMatrix");
    out.color = glGetUniformLocation(program, "uColor");
    out.emission = glGetUniformLocation(program, "uEmission");
    out.ambient = glGetUniformLocation(program, "uAmbient");
    out.lightCount = glGetUniformLocation(program, "uLightCount");
    out.lightPos = glGetUniformLocation(program, "uLightPos");
    out.lightColor = glGetUniformLocation(program, "uLightColor");
    out.lightSpot = glGetUniformLocation(program, "uLightSpot");
    out.mainTex = glGetUniformLocation(program, "uMainTex");
    out.mainTexST = glGetUniformLocation(program, "uMainTexST");
    out.coverage = glGetUniformLocation(program, "uCoverage");
    return true;
}

// The enum value is the index into programs_, so a new kind needs a larger array as well as a
// branch here. The reference stays valid for the device's life. This does not bind the program;
// callers use glUseProgram themselves. A failed build leaves the id 0, so the next request tries
// again.
const Device::ProgramInfo& Device::Program(ProgramKind kind) {
    ProgramInfo& p = programs_[int(kind)];
    if (p.id) return p;
    std::string error;
    bool ok = false;
    if (kind == ProgramKind::Unlit) {
        ok = BuildProgram("unlit", kUnlitVertexShader, kUnlitFragmentShader, p, error);
    } else if (kind == ProgramKind::Ui) {
        ok = BuildProgram("interface", kUiVertexShader, kUiFragmentShader, p, error);
    } else {
        // GLSL wants #version before anything else, so both lit variants get their head prepended
        // to shared source, with the TEXTURED switch right after the version.
        const std::string head =
            kind == ProgramKind::LitTextured ? "#version 300 es\n#define TEXTURED\n" : "#version 300 es\n";
        const std::string vs = head + kLitVertexShader, fs = head + kLitFragmentShader;
        ok = BuildProgram(kind == ProgramKind::LitTextured ? "lit textured" : "lit", vs.c_str(), fs.c_str(), p, error);
    }
    if (!ok) throw std::runtime_error(error);
    return p;
}

unsigned Device::Texture(const std::string& path, std::string& error) {
    auto found = textures_.find(path);
    if (found != textures_.end()) {
        error.clear();  // a failure is told once, the first time
        return found->second;
    }
    // The entry is created as 0 before decoding, which is how a failure is remembered. The
    // reference stays good because nothing else is inserted before the return.
    unsigned& id = textures_[path];
    int w = 0, h = 0, channels = 0;
    // GL's first row is the bottom of the picture.
    stbi_set_flip_vertically_on_load(1);
    // The last argument asks for four channels whatever the file has, which matches the GL_RGBA
    // upload below.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = path + ": cannot decode the image (" + (why ? why : "unknown reason") + ")";
        return 0;
    }
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    error.clear();
    return id;
}

// Cached by address, with the weak pointer telling whether the mesh that was uploaded is still
// alive. A new mesh at a freed address finds an expired entry, which is deleted and rebuilt. A
// live entry is returned without comparing contents. The reference lasts until its entry is
// erased, here or in ReleaseUnusedMeshes.
const Device::MeshBuffers& Device::Buffers(const std::shared_ptr<const Mesh>& mesh) {
    auto found = meshes_.find(mesh.get());
    if (found != meshes_.end() && !found->second.mesh.expired()) return found->second;
    if (found != meshes_.end()) {
        glDeleteVertexArrays(1, &found->second.vao);
        glDeleteBuffers(1, &found->second.vbo);
        glDeleteBuffers(1, &found->second.ibo);
        meshes_.erase(found);
    }
    MeshBuffers b;
    b.mesh = mesh;
    // Interleaved: position, normal, texture coordinate (8 floats a point).
    std::vector<float> points;
    points.reserve(mesh->positions.size() * 8);
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const auto& p = mesh->positions[i];
        // A mesh with fewer normals or texture coordinates than positions gets straight up and (0,
        // 0) for the rest, so each point still has its 8 floats.
        const auto n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        const auto uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0);
        points.insert(points.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(float)), points.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The stride is 32 bytes, with the normal at byte 12 and the texture coordinate at byte 24.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    // The index buffer binding is part of the vertex array's state, so it is made while b.vao is
    // bound. That is why callers can draw after binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    b.indexCount = int(mesh->indices.size());
    // For points whose x runs from -1 to 3, the centre is 1 and the size 4. An empty mesh keeps
    // zeros. The outline pass grows meshes about this centre.
    if (!mesh->positions.empty()) {
        glm::vec3 lo = mesh->positions.front(), hi = lo;
        for (const auto& p : mesh->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        b.centre = (lo + hi) * 0.5f;
        b.size = hi - lo;
    }
    return meshes_[mesh.get()] = std::move(b);
}

void Device::ReleaseUnusedMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // Erasing returns the next entry, so the loop advances either here or in the else
            // branch, not both.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Leaves the stream's vertex array bound. Each call overwrites the buffer from its start, so one
// upload has to hold all the stream geometry drawn before the next one.
void Device::UploadStream(const std::vector<float>& vertices) {
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    const std::size_t bytes = vertices.size() * sizeof(float);
    if (bytes > streamCapacity_) {
        // Growth at least doubles: with 2800 bytes held, a request for 3360 allocates 5600.
        // Smaller uploads reuse the storage, so a slowly growing effect does not reallocate each
        // frame.
        streamCapacity_ = std::max(bytes, streamCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
}

}  // namespace engine::gfx

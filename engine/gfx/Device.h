#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/gfx/Image.h"

namespace engine {
struct Mesh;
}

namespace engine::gfx {

// The small programs the frame is drawn with, picked by what a surface needs:
// lit meshes, with or without a main texture, and unlit geometry in vertex
// colours (lines, trails, particles, outlines), and the user interface's
// textured, vertex-coloured triangles. Each is compiled the first time it is
// used.
enum class ProgramKind : int { Lit = 0, Unlit = 1, LitTextured = 2, Ui = 3 };

// One OpenGL ES 3 context with an offscreen target of a given size (colour,
// depth and stencil), the compiled programs, and the GPU copy of every mesh
// drawn so far. One device at a time per process: its context is current
// from creation to destruction.
class Device {
public:
    struct MeshBuffers {
        std::weak_ptr<const Mesh> mesh;  // an expired one means the pointer was reused
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        glm::vec3 centre{0.0f}, size{0.0f};  // the mesh's bounding box in its own space
    };
    struct ProgramInfo {
        unsigned id = 0;
        // Uniform places, -1 where the program has none.
        int model = -1, viewProj = -1, normalMatrix = -1, color = -1, emission = -1, ambient = -1;
        int lightCount = -1, lightPos = -1, lightColor = -1, lightSpot = -1;
        int mainTex = -1, mainTexST = -1;
        int coverage = -1;  // the interface's: sample a glyph atlas's coverage
    };

    // A context with no display (SDL's offscreen driver on EGL); none, with
    // the reason, when the machine cannot make one.
    static std::unique_ptr<Device> CreateOffscreen(std::string& why);
    // A context on a window someone else made (an SDL_Window made with
    // SDL_WINDOW_OPENGL after SetContextAttributes) and keeps: the frame is
    // drawn into the offscreen target as ever, then shown in the window's
    // default framebuffer by ShowInWindow. None, with the reason, when the
    // context cannot be made.
    static std::unique_ptr<Device> CreateForWindow(void* sdlWindow, std::string& why);
    // The context the device asks for (OpenGL ES 3.0); set before the
    // window it will draw on is made.
    static void SetContextAttributes();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Sizes the offscreen target (16 to 8192 pixels a side); false with the
    // reason when it cannot be made.
    bool Resize(int width, int height, std::string& why);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // What the GL driver calls itself ("OpenGL ES 3.2 Mesa ...").
    std::string Version() const;

    // Makes the offscreen target the one drawn into.
    void BindTarget() const;
    // Waits until every command sent so far has been carried out.
    void Finish() const;
    // The target as it is now.
    Image ReadPixels() const;

    // With a window: copies the target into the window's default
    // framebuffer at (x, y) from its bottom-left, at the target's size, the
    // rest of the `windowWidth` x `windowHeight` framebuffer black (the
    // letterbox bars). Swapping the window's buffers is the window's own.
    void ShowInWindow(int x, int y, int windowWidth, int windowHeight) const;
    // The window's back buffer as it is now, before it is swapped.
    Image ReadWindowPixels(int windowWidth, int windowHeight) const;

    // A program, compiled on first use; throws std::runtime_error naming it
    // when its sources do not compile or link.
    const ProgramInfo& Program(ProgramKind kind);
    // Compiles and links one program from its sources; false with the log,
    // naming the program, when they fail.
    static bool BuildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                             ProgramInfo& out, std::string& error);

    // The GPU copy of an image file, decoded and uploaded the first time it
    // is asked for; 0 when it cannot be read or decoded, with the reason
    // naming the file the first time (asked again, it is not tried again
    // and the reason is left empty).
    unsigned Texture(const std::string& path, std::string& error);

    // The GPU copy of a mesh, uploaded the first time it is drawn.
    const MeshBuffers& Buffers(const std::shared_ptr<const Mesh>& mesh);
    // Meshes with a GPU copy.
    std::size_t MeshesUploaded() const { return meshes_.size(); }
    // Drops the GPU copies of meshes that no longer exist.
    void ReleaseUnusedMeshes();

    // The stream buffer for geometry made afresh each frame (ribbons,
    // particles): uploads the floats and binds its vertex array, whose
    // layout is position (3 floats) then colour (4 floats).
    void UploadStream(const std::vector<float>& vertices);
    unsigned StreamVertexArray() const { return streamVao_; }

private:
    Device() = default;
    void DestroyTarget();
    // Makes the context current and the stream geometry's buffers; false
    // with the reason when the context is no OpenGL ES 3 one.
    bool Start(std::string& why);
    static Image ReadFramebuffer(unsigned fbo, int width, int height);

    void* window_ = nullptr;
    bool ownsWindow_ = true;  // the offscreen device's hidden window is its own
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    ProgramInfo programs_[4];
    std::unordered_map<std::string, unsigned> textures_;  // 0 for a file that failed
    std::unordered_map<const Mesh*, MeshBuffers> meshes_;
    unsigned streamVao_ = 0, streamVbo_ = 0;
    std::size_t streamCapacity_ = 0;  // bytes
};

}  // namespace engine::gfx

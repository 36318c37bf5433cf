#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

// What a camera wipes before it draws: sky and solid colour clear colour and
// depth (headless there is no sky: it reads as the background colour), depth
// only keeps what cameras below drew, nothing keeps both.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view into the world. Headless, a camera draws nothing; it is the maths
// of its view: projecting world points onto the screen and casting rays
// from screen points. Every camera covers the whole screen; it looks along
// its transform's forward axis with its up axis up, and screen pixels run
// from (0, 0) at the lower left to (width, height) at the upper right.
class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)

public:
    static void Bind(ClassBuilder<Camera>& b);

    // The enabled camera on an active object tagged "MainCamera", searched on
    // every call; none when there is no such camera.
    static Camera* Main();
    // Enabled cameras on active objects, in scene order.
    static std::vector<Camera*> AllCameras();

    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }

    // The camera's size in pixels: the screen's.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // Pixels x and y, and z the distance in front of the camera along its
    // forward axis in world units (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // As above with x and y from 0 to 1 across the view.
    glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;
    // The world point at pixels x and y, z world units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
    // The ray from the near plane through a pixel (z is ignored).
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;

    // Half the view's height and width, in world units, at one unit of
    // distance (perspective) or at any distance (orthographic).
    glm::vec2 HalfExtentsAtUnitDistance() const;

    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // world units
    float farClipPlane = 1000.0f;  // world units
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, world units
    float depth = 0.0f;             // cameras of higher depth draw over lower ones
    // Drawing only: what the frame is cleared with, which layers it shows (bit
    // n for layer n) and the part of the frame it covers (x, y, width, height
    // from 0 to 1, from the lower left). The maths above always covers the
    // whole screen.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
    int cullingMask = -1;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClearFlags, {engine::CameraClearFlags::Skybox, "Skybox"},
                  {engine::CameraClearFlags::SolidColor, "SolidColor"}, {engine::CameraClearFlags::Depth, "Depth"},
                  {engine::CameraClearFlags::Nothing, "Nothing"})

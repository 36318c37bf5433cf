#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Serial.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"

namespace engine {

// How a root canvas is shown: flat over everything, or on a plane in front
// of a camera that fills that camera's view, or as an object in the world.
enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RenderMode, {engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {engine::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                  {engine::RenderMode::WorldSpace, "WorldSpace"})

namespace engine {

// The root of a user-interface tree. A screen-space root canvas sizes its
// rect transform to the screen (divided by its scale factor) and places its
// transform: in overlay mode so that world positions are screen pixels, in
// camera mode on the plane `planeDistance` in front of its camera, scaled to
// fill the camera's view. Pointer events reach only the widgets of enabled
// canvases on active objects.
//
// When the screen's size changes, an enabled screen-space root canvas lays
// out its whole tree again at once: anchored children keep their offsets
// from their anchors, so what sits at a corner stays at that corner.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas, Component)

public:
    static void Bind(ClassBuilder<Canvas>& b);

    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode mode);
    Camera* WorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);

    // No canvas above it.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The canvas's rectangle in its own units.
    glm::vec2 CanvasSize() const;
    // The part of the screen it covers, in pixels.
    Rect PixelRect() const;
    // The camera pointer events and drawing go through; none in overlay
    // mode, and in camera mode without a camera (which then shows as overlay).
    Camera* EventCamera() const;

    // Sizes and places a screen-space root canvas for the current screen and
    // camera; writes the transform only when something changed.
    void Place();
    // Places the canvas for the screen and, when its size changed since the
    // last layout, brings every rect transform below it up to date.
    void FollowScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;  // world units in front of the camera (camera mode)
    int sortingOrder = 0;          // canvases of higher order are drawn over lower ones
    float scaleFactor = 1.0f;      // screen pixels per canvas unit
    bool pixelPerfect = false;

private:
    // Syncs every rect transform below the canvas, parents first, under the
    // canvas's current rectangle.
    void LayOutChildren();
};

}  // namespace engine

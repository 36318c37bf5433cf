#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

// A line through a list of points, headless: the state only. The points are
// world positions, or, with `useWorldSpace` off, positions in the object's
// own space. Setting the points keeps the storage, so a line redrawn with no
// more points than before allocates nothing.
//
// Scene data: "positions": [[x, y, z], ...], "startWidth", "endWidth"
// (metres), "startColor", "endColor", "useWorldSpace", and the renderer's
// "sharedMaterials".
class LineRenderer final : public Renderer {
    ENGINE_COMPONENT(LineRenderer, Renderer)

public:
    static void Bind(ClassBuilder<LineRenderer>& b);

    int PositionCount() const { return int(positions.size()); }
    // New points are at the origin; a count below 0 is 0.
    void SetPositionCount(int count);
    // A point; the origin for an index outside the line (with an error line).
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& position);
    // Replaces every point; the count becomes the span's size.
    void SetPositions(std::span<const glm::vec3> points);
    // Copies the points into `out` (resized to the count); returns the count.
    int GetPositions(std::vector<glm::vec3>& out) const;
    // A point in world space, whatever `useWorldSpace` says.
    glm::vec3 WorldPosition(int index) const;

    float StartWidth() const { return startWidth; }
    void SetStartWidth(float metres) { startWidth = metres; }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float metres) { endWidth = metres; }
    Color StartColor() const { return startColor; }
    void SetStartColor(const Color& c) { startColor = c; }
    Color EndColor() const { return endColor; }
    void SetEndColor(const Color& c) { endColor = c; }
    // A copy: changes reach the line only through SetColorGradient.
    Gradient ColorGradient() const { return colorGradient; }
    void SetColorGradient(const Gradient& gradient) { colorGradient = gradient; }
    // The line's colour at 0..1 along it.
    Color ColorAt(float t) const;
    bool UseWorldSpace() const { return useWorldSpace; }
    void SetUseWorldSpace(bool value) { useWorldSpace = value; }

    std::vector<glm::vec3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    Gradient colorGradient;
    bool useWorldSpace = true;
};

}  // namespace engine

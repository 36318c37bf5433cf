#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// A trail left behind a moving object (skid marks, streaks), headless: the
// state only. While `emitting` is on, the object's world position is added
// as a point at the end of each frame once it has moved at least
// `minVertexDistance` from the last point (the first point at once); with it
// off no point is added and the points already laid stay until they age. A
// point lives `time` seconds of scaled time, then drops off the old end.
// `Clear` removes every point at once.
//
// Scene data: "time" (seconds), "minVertexDistance" (metres), "emitting",
// "startWidth", "endWidth" (metres), "startColor", "endColor", and the
// renderer's "sharedMaterials".
class TrailRenderer final : public Renderer {
    ENGINE_COMPONENT(TrailRenderer, Renderer)

public:
    static void Bind(ClassBuilder<TrailRenderer>& b);

    bool Emitting() const { return emitting; }
    void SetEmitting(bool value) { emitting = value; }
    float Time() const { return time; }
    void SetTime(float seconds) { time = seconds; }
    float MinVertexDistance() const { return minVertexDistance; }
    void SetMinVertexDistance(float metres) { minVertexDistance = metres; }

    // The points, oldest first, in world space.
    int PositionCount() const { return int(points_.size()); }
    // A point; the origin for an index outside the trail (with an error line).
    glm::vec3 GetPosition(int index) const;
    // Removes every point.
    void Clear();

    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();

protected:
    void OnDisable() override;

public:
    void LateUpdate() override;

private:
    struct Point {
        glm::vec3 position;
        double born;  // scaled seconds since start-up
    };
    std::vector<Point> points_;
};

}  // namespace engine

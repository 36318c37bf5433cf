#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/rig/CameraPose.h"

namespace engine {

class Transform;

// A virtual camera's orbit round its follow target. The camera stands at
// the target's position plus `followOffset` turned about world up by the
// orbit's heading: the horizontal axis's value (degrees, world yaw) plus
// `headingBias`. With no aim body the camera looks along that heading.
//
// The horizontal axis turns by its input (-1..1, written by the game every
// frame) at up to `maxSpeed` degrees a second, reaching that speed over
// `accelTime` and coming to rest over `decelTime`. Recentering, when
// enabled, waits `waitTime` seconds after the axis came to rest and then
// turns the heading back onto the target's own heading (the yaw of its
// forward axis) within `recenteringTime` seconds. Times of 0 act at once.
//
// Scene data: "followOffset", "headingBias", "recentering" ({"enabled",
// "waitTime", "recenteringTime"}), "horizontalAxis" ({"value", "inputValue",
// "maxSpeed", "accelTime", "decelTime"}).
class OrbitalFollowBody final : public Component {
    ENGINE_COMPONENT(OrbitalFollowBody, Component)

public:
    struct Recentering {
        bool enabled = false;
        float waitTime = 1.0f;         // seconds at rest before recentering starts
        float recenteringTime = 2.0f;  // seconds the recentering takes
        template <class V>
        void Visit(V& v) {
            v("enabled", enabled);
            v("waitTime", waitTime);
            v("recenteringTime", recenteringTime);
        }
    };
    struct Axis {
        float value = 0.0f;       // the orbit's heading, degrees of world yaw, kept in -180..180
        float inputValue = 0.0f;  // -1..1, written every frame by whoever drives the orbit
        float maxSpeed = 300.0f;  // degrees a second at full input
        float accelTime = 0.1f;   // seconds from rest to full speed
        float decelTime = 0.1f;   // seconds from full speed to rest
        template <class V>
        void Visit(V& v) {
            v("value", value);
            v("inputValue", inputValue);
            v("maxSpeed", maxSpeed);
            v("accelTime", accelTime);
            v("decelTime", decelTime);
        }
    };

    static void Bind(ClassBuilder<OrbitalFollowBody>& b);

    // Steps the axis and the recentering by dt and returns the camera pose
    // round `target`.
    CameraPose Evaluate(const Transform& target, float dtSeconds);
    // The yaw of a transform's forward axis in degrees; `fallback` when it
    // points straight up or down.
    static float HeadingOf(const Transform& target, float fallback);

    glm::vec3 followOffset{0.0f, 2.0f, -6.0f};  // metres, in the orbit's heading frame
    float headingBias = 0.0f;                   // degrees
    Recentering recentering;
    Axis horizontalAxis;

private:
    float speed_ = 0.0f;        // degrees a second
    float restSeconds_ = 0.0f;  // time at rest while recentering was allowed
};

}  // namespace engine

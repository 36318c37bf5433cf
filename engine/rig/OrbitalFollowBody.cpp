#include "engine/rig/OrbitalFollowBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

void OrbitalFollowBody::Bind(ClassBuilder<OrbitalFollowBody>& b) {
    b.Field("followOffset", &OrbitalFollowBody::followOffset)
        .Field("headingBias", &OrbitalFollowBody::headingBias)
        .Field("recentering", &OrbitalFollowBody::recentering)
        .Field("horizontalAxis", &OrbitalFollowBody::horizontalAxis);
}

float OrbitalFollowBody::HeadingOf(const Transform& target, float fallback) {
    const glm::vec3 f = target.Forward();
    if (f.x * f.x + f.z * f.z < 1e-10f) return fallback;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

namespace {
float WrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    return Mathf::DeltaAngle(0.0f, degrees);  // -180..180
}
}  // namespace

CameraPose OrbitalFollowBody::Evaluate(const Transform& target, float dt) {
    Axis& axis = horizontalAxis;
    if (dt > 0.0f) {
        const float input = std::isfinite(axis.inputValue) ? std::clamp(axis.inputValue, -1.0f, 1.0f) : 0.0f;
        const float maxSpeed = axis.maxSpeed > 0.0f ? axis.maxSpeed : 0.0f;
        const float wanted = input * maxSpeed;
        // Speeding up (away from rest, in the same direction) takes the
        // acceleration time; anything else, slowing or turning, the deceleration time.
        const bool speedingUp = std::fabs(wanted) > std::fabs(speed_) && wanted * speed_ >= 0.0f;
        const float rampSeconds = speedingUp ? axis.accelTime : axis.decelTime;
        if (!(rampSeconds > 0.0f) || maxSpeed <= 0.0f)  // 0, or not a number: at once
            speed_ = wanted;
        else
            speed_ = Mathf::MoveTowards(speed_, wanted, maxSpeed * dt / rampSeconds);
        axis.value = WrapDegrees(axis.value + speed_ * dt);

        // The wait counts from the moment the axis is at rest with
        // recentering allowed: lifting a finger after holding it still
        // starts the wait then, not earlier.
        if (!recentering.enabled || input != 0.0f || speed_ != 0.0f) {
            restSeconds_ = 0.0f;
        } else {
            restSeconds_ += dt;
            const float wait = std::max(recentering.waitTime, 0.0f);
            const float into = restSeconds_ - wait;  // seconds of recentering so far
            const float goal = HeadingOf(target, axis.value);
            if (into >= 0.0f && recentering.recenteringTime <= 0.0f) {
                axis.value = WrapDegrees(goal);
            } else if (into > 0.0f) {
                // This frame's share of what was left of the recentering
                // time, so a still target is reached just as the time is up.
                const float step = std::min(dt, into);
                const float left = recentering.recenteringTime - (into - step);
                const float share = left > step ? step / left : 1.0f;
                axis.value = WrapDegrees(axis.value + Mathf::DeltaAngle(axis.value, goal) * share);
            }
        }
    }
    const glm::quat heading = Quat::AngleAxis(axis.value + headingBias, Vec3::Up);
    return {target.Position() + Quat::Rotate(heading, followOffset), heading};
}

}  // namespace engine

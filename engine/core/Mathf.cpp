#include "engine/core/Mathf.h"

#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>

namespace engine {

namespace {
// Below this length a vector's direction is mostly rounding noise.
constexpr float kTinyLength = 1e-5f;

float WrapDegrees360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // A tiny negative angle wraps to 360 - tiny, which may round to exactly 360.
    return f >= 360.0f ? 0.0f : f;
}
}  // namespace

// ---- Mathf ----

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b) {
    // Relative to the size of the values, with a floor so values near zero compare sensibly.
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::min());
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;  // a paused frame changes nothing
    smoothTime = std::max(0.0001f, smoothTime);
    // Critically damped spring, integrated with a cheap exponential approximation.
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float limitedTarget = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    // Never overshoot: land on the target and stop.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// ---- Vec3 ----

glm::vec3 Vec3::Cross(const glm::vec3& a, const glm::vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

glm::vec3 Vec3::Normalized(const glm::vec3& v) {
    float m = Magnitude(v);
    return m > kTinyLength ? v / m : Zero;
}

glm::vec3 Vec3::ClampMagnitude(const glm::vec3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
}

glm::vec3 Vec3::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    glm::vec3 d = target - current;
    float dist = Magnitude(d);
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d * (maxDistanceDelta / dist);
}

glm::vec3 Vec3::Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Vec3::Angle(const glm::vec3& from, const glm::vec3& to) {
    if (SqrMagnitude(from) < kTinyLength * kTinyLength || SqrMagnitude(to) < kTinyLength * kTinyLength) return 0.0f;
    // atan2 of |cross| and dot stays accurate for nearly parallel vectors, where acos does not.
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

glm::vec3 Vec3::Project(const glm::vec3& v, const glm::vec3& onNormal) {
    float sq = SqrMagnitude(onNormal);
    if (sq < kTinyLength * kTinyLength) return Zero;
    return onNormal * (Dot(v, onNormal) / sq);
}

glm::vec3 Vec3::ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

glm::vec3 Vec3::Reflect(const glm::vec3& direction, const glm::vec3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

glm::vec3 Vec3::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                           float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    glm::vec3 limitedTarget = current - change;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = limitedTarget + (change + temp) * decay;
    // Past the target along the approach direction: land on it and stop.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Zero;
    }
    return output;
}

// ---- Quat ----

glm::quat Quat::Euler(const glm::vec3& degrees) {
    glm::quat qx = glm::angleAxis(degrees.x * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(degrees.y * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(degrees.z * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Quat::EulerAngles(const glm::quat& q) {
    // Matrix terms of R = Ry * Rx * Rz, worked in double so angles near the poles
    // keep their precision. rij is row i, column j.
    double n = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (n == 0.0) return Vec3::Zero;
    double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
    double r00 = 1.0 - 2.0 * (y * y + z * z);
    double r01 = 2.0 * (x * y - w * z);
    double r02 = 2.0 * (x * z + w * y);
    double r10 = 2.0 * (x * y + w * z);
    double r11 = 1.0 - 2.0 * (x * x + z * z);
    double r12 = 2.0 * (y * z - w * x);
    double r22 = 1.0 - 2.0 * (x * x + y * y);
    // r12 = -sin(pitch); r02 = sin(yaw)cos(pitch), r22 = cos(yaw)cos(pitch);
    // r10 = cos(pitch)sin(roll), r11 = cos(pitch)cos(roll).
    double cosPitch = std::sqrt(r02 * r02 + r22 * r22);
    double pitch = std::atan2(-r12, cosPitch);
    double yaw, roll;
    if (cosPitch > 1e-6) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down only yaw - roll (or yaw + roll) is defined;
        // put all of it in the yaw.
        roll = 0.0;
        yaw = r12 < 0.0 ? std::atan2(r01, r00) : std::atan2(-r01, r00);
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees360(pitch * kToDeg), WrapDegrees360(yaw * kToDeg), WrapDegrees360(roll * kToDeg)};
}

glm::quat Quat::AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 n = Vec3::Normalized(axis);
    if (n == Vec3::Zero) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

glm::quat Quat::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = Vec3::Normalized(forward);
    if (f == Vec3::Zero) return Identity();
    glm::vec3 right = Vec3::Cross(up, f);
    float rightLength = Vec3::Magnitude(right);
    if (rightLength < kTinyLength) return FromToRotation(Vec3::Forward, f);
    right /= rightLength;
    glm::vec3 trueUp = Vec3::Cross(f, right);
    // Columns are where +X, +Y and +Z end up.
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat Quat::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = Vec3::Normalized(from);
    glm::vec3 b = Vec3::Normalized(to);
    if (a == Vec3::Zero || b == Vec3::Zero) return Identity();
    float d = Vec3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis at right angles to `from`.
        glm::vec3 axis = Vec3::Cross(Vec3::Right, a);
        if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::Cross(Vec3::Up, a);
        return glm::angleAxis(3.14159265358979323846f, Vec3::Normalized(axis));
    }
    // The half-way quaternion: (1 + cos, sin * axis) normalised is the rotation by the angle.
    glm::vec3 c = Vec3::Cross(a, b);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

float Quat::Angle(const glm::quat& a, const glm::quat& b) {
    glm::quat d = glm::conjugate(a) * b;
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

glm::quat Quat::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    // glm::slerp already takes the shorter way.
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

glm::quat Quat::Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Mathf::Clamp01(t);
    glm::quat target = Dot(a, b) < 0.0f ? -b : b;
    glm::quat r(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                a.z + (target.z - a.z) * t);
    float n = std::sqrt(Dot(r, r));
    return n > 0.0f ? r / n : Identity();
}

glm::quat Quat::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return to;
    if (maxDegrees <= 0.0f) return from;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

glm::quat Quat::Inverse(const glm::quat& q) { return glm::inverse(q); }

glm::vec3 Quat::Rotate(const glm::quat& q, const glm::vec3& v) { return q * v; }

}  // namespace engine

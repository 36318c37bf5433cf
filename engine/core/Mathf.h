#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers the game code uses everywhere. Angles are in degrees.
struct Mathf {
    static constexpr float Deg2Rad = 3.14159265358979323846f / 180.0f;
    static constexpr float Rad2Deg = 180.0f / 3.14159265358979323846f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // The smallest positive float: "anything but zero".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, as 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Steps towards target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    // Equal up to float rounding of values of that size.
    static bool Approximately(float a, float b);
    // t wrapped into [0, length).
    static float Repeat(float t, float length);
    // t bouncing between 0 and length.
    static float PingPong(float t, float length);
    // The shortest signed turn from current to target, in (-180, 180] degrees.
    static float DeltaAngle(float current, float target);
    // Lerp along the shortest turn, in degrees.
    static float LerpAngle(float a, float b, float t);
    // Critically damped approach to target that takes about smoothTime seconds;
    // `velocity` (units per second) carries the state between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    static float Abs(float value) { return std::fabs(value); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
    static int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
    // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), so rounding many
    // values has no upward drift.
    static int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
};

// Helpers over glm::vec3 (+X right, +Y up, +Z forward).
struct Vec3 {
    static inline const glm::vec3 Zero{0.0f, 0.0f, 0.0f};
    static inline const glm::vec3 One{1.0f, 1.0f, 1.0f};
    static inline const glm::vec3 Up{0.0f, 1.0f, 0.0f};
    static inline const glm::vec3 Down{0.0f, -1.0f, 0.0f};
    static inline const glm::vec3 Forward{0.0f, 0.0f, 1.0f};
    static inline const glm::vec3 Back{0.0f, 0.0f, -1.0f};
    static inline const glm::vec3 Right{1.0f, 0.0f, 0.0f};
    static inline const glm::vec3 Left{-1.0f, 0.0f, 0.0f};

    static float Dot(const glm::vec3& a, const glm::vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b);
    static float SqrMagnitude(const glm::vec3& v) { return Dot(v, v); }
    static float Magnitude(const glm::vec3& v) { return std::sqrt(Dot(v, v)); }
    static float Distance(const glm::vec3& a, const glm::vec3& b) { return Magnitude(a - b); }
    // Unit length, or zero for vectors too short to have a reliable direction.
    static glm::vec3 Normalized(const glm::vec3& v);
    static glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
    // Unsigned angle between the directions, in [0, 180] degrees; 0 if either is zero.
    static float Angle(const glm::vec3& from, const glm::vec3& to);
    // Angle from `from` to `to`, positive when their cross product points along
    // `axis` (turning forward towards right about up is positive).
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    static glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
    static glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
    // Mirrors a direction off a surface with the given unit normal.
    static glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal);
    static glm::vec3 Scale(const glm::vec3& a, const glm::vec3& b) { return a * b; }
    // The vector form of Mathf::SmoothDamp; maxSpeed limits the speed, not each axis.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                float smoothTime, float deltaTime, float maxSpeed = Mathf::Infinity);
};

// Helpers over glm::quat (constructor order w, x, y, z). Angles in degrees.
struct Quat {
    static glm::quat Identity() { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    // Rotates about Z first, then X, then Y (q = qY * qX * qZ): roll, then pitch,
    // then heading, so a heading change never tilts the roll axis.
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
    // The angles Euler() would take to make q, each in [0, 360). Pitch is kept in
    // [-90, 90] before wrapping; straight up or down, the roll is folded into the heading.
    static glm::vec3 EulerAngles(const glm::quat& q);
    // Identity for a zero axis.
    static glm::quat AngleAxis(float degrees, const glm::vec3& axis);
    // The rotation whose +Z is `forward` and whose +Y is as close to `up` as
    // possible. Identity for a zero forward; if forward is along up, the shortest
    // turn from +Z to forward.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = Vec3::Up);
    // The shortest rotation taking the direction `from` to the direction `to`.
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    // The angle of the smallest turn between the two orientations, in [0, 180].
    static float Angle(const glm::quat& a, const glm::quat& b);
    static float Dot(const glm::quat& a, const glm::quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }
    // Both interpolate along the shorter way round, t clamped to 0..1.
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
    // Turns from `from` towards `to` by at most maxDegrees, never past it.
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    static glm::quat Inverse(const glm::quat& q);
    static glm::vec3 Rotate(const glm::quat& q, const glm::vec3& v);
};

}  // namespace engine

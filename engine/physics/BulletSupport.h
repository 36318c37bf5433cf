#pragma once

// Conversions between the engine's glm types and Bullet's, and the tags on
// Bullet objects; for the physics sources only (it pulls in Bullet's headers).

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What a Bullet object's user pointer is, kept in its user index.
enum ObjectKind : int {
    kForeignObject = 0,   // query probes and anything else
    kBodyObject = 1,      // user pointer is a PhysicsBody
    kColliderObject = 2,  // user pointer is a PhysicsCollider with its own object
};

}  // namespace engine::bullet

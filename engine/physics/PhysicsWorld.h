#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/CollisionLayers.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct PhysicsWorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // metres per second squared
    // Solid pairs closer than this count as touching (metres).
    float contactOffset = 0.01f;
    int solverIterations = 6;
    bool queriesHitTriggers = true;
};

// Settings of a new collider. `body` 0 makes it static, placed at the pose in
// world space; with a body the pose is relative to the body.
struct ColliderDesc {
    PhysicsShape shape = PhysicsShape::Box(glm::vec3(0.5f));
    BodyId body = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isTrigger = false;
    int layer = 0;
    PhysicsMaterialData material;
    bool enabled = true;
    std::uintptr_t userData = 0;
};

// Settings of a ball joint: the two bodies keep one point in common and turn
// freely about it. Each anchor is in its own body's frame.
struct BallJointDesc {
    BodyId body = 0;
    BodyId connected = 0;
    glm::vec3 anchor{0.0f};
    glm::vec3 connectedAnchor{0.0f};
    bool enableCollision = false;  // whether the two bodies still collide with each other
};

struct PhysicsRayHit {
    ColliderId collider = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal at the hit, facing the caster
    float distance = 0.0f;   // metres along the ray from its origin (the sphere's centre for casts)
};

struct PhysicsContactPoint {
    glm::vec3 point{0.0f};    // world point, midway between the two surfaces
    glm::vec3 normal{0.0f};   // from collider b toward collider a
    float separation = 0.0f;  // negative when the surfaces overlap (metres)
};

enum class ContactPhase : int { Enter = 0, Stay = 1, Exit = 2 };

// One pair's news from the last step. Pairs are reported with a < b.
struct PhysicsContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;  // trigger overlap rather than a solid contact
    ColliderId a = 0;
    ColliderId b = 0;
    // Solid contacts only: the pair's points this step (none on exit).
    int firstPoint = 0;
    int pointCount = 0;
    glm::vec3 relativeVelocity{0.0f};  // velocity of a minus velocity of b before the step
    glm::vec3 impulse{0.0f};           // total impulse the solver applied to a this step (newton-seconds)
    // The two colliders' user data, so the owner needs no look-up by id.
    std::uintptr_t userDataA = 0;
    std::uintptr_t userDataB = 0;
};

// The Bullet dynamics world behind a scene: bodies, colliders, layers,
// queries, and the contact pairs of every step turned into enter, stay and
// exit news. Stepped by hand with a fixed step; everything on the caller's thread.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. Removing a body turns its colliders into static ones where they stand.
    PhysicsBody& AddBody(const BodyDesc& desc);
    void RemoveBody(BodyId id);
    PhysicsBody* Body(BodyId id) const;

    // Colliders. A triangle mesh or height field on a body is refused (none returned).
    PhysicsCollider* AddCollider(const ColliderDesc& desc);
    void RemoveCollider(ColliderId id);
    PhysicsCollider* Collider(ColliderId id) const;

    // Joints. None (0) when either body does not exist or both are the same.
    // Removing a body removes its joints.
    JointId AddBallJoint(const BallJointDesc& desc);
    void RemoveJoint(JointId id);
    bool HasJoint(JointId id) const;
    int JointCount() const;

    // Moves everything by one step of `dt` seconds and collects the contact news.
    void Step(float dt);
    int StepCount() const { return stepCount_; }

    // News of the last step, in pair order (a then b).
    const std::vector<PhysicsContactEvent>& Contacts() const { return events_; }
    const PhysicsContactPoint* ContactPoints(const PhysicsContactEvent& e) const {
        return points_.data() + e.firstPoint;
    }

    glm::vec3 Gravity() const { return settings_.gravity; }
    void SetGravity(const glm::vec3& gravity);
    float ContactOffset() const { return settings_.contactOffset; }
    bool QueriesHitTriggers() const { return settings_.queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { settings_.queriesHitTriggers = hit; }

    // The layer matrix; changes apply from the next step.
    CollisionLayers& Layers() { return layers_; }
    const CollisionLayers& Layers() const { return layers_; }

    // Queries. A ray or cast that starts inside a collider does not report it.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    std::optional<PhysicsRayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                         float maxDistance = kInfinity, LayerBits mask = kDefaultRaycastLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every hit along the ray, nearest first, one per collider.
    std::vector<PhysicsRayHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                          float maxDistance = kInfinity, LayerBits mask = kDefaultRaycastLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::optional<PhysicsRayHit> SphereCast(
        const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance = kInfinity,
        LayerBits mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Colliders overlapping the sphere, by id.
    std::vector<ColliderId> OverlapSphere(const glm::vec3& center, float radius, LayerBits mask = kAllLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Bullet's side, for the physics sources.
    struct Impl;
    Impl& Internal() const { return *impl_; }

private:
    friend class PhysicsBody;
    friend class PhysicsCollider;

    void AddToWorld(PhysicsCollider& c);
    void RemoveFromWorld(PhysicsCollider& c);
    void AddToWorld(PhysicsBody& b);
    void RemoveFromWorld(PhysicsBody& b);
    // Brings a collider's Bullet side in line with its settings (own object or
    // part of its body's shape, in or out of the world); its pairs are filtered afresh.
    void RefreshCollider(PhysicsCollider& c);
    // Re-adds a body so its pairs are filtered afresh.
    void Refilter(PhysicsBody& b);
    void PlaceOwnObject(PhysicsCollider& c);
    // Places a body's trigger objects on it; with updateBodyBounds its own box too.
    void SyncAttached(PhysicsBody& b, bool updateBodyBounds = true);
    // Forgets tracked pairs of a collider without exit news.
    void DropPairs(ColliderId id);
    void CollectContacts();
    // Around Bullet's position update: drag, spin limit, and the free-flight correction.
    void BeforeIntegrate(float dt);
    void AfterIntegrate();
    bool QueryHitsTriggers(QueryTriggerInteraction triggers) const;
    void RefreshBounds() const;
    void RemoveJointsOf(BodyId body);

    PhysicsWorldSettings settings_;
    CollisionLayers layers_;
    unsigned layersVersion_ = 0;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<BodyId, std::unique_ptr<PhysicsBody>> bodies_;
    std::unordered_map<ColliderId, std::unique_ptr<PhysicsCollider>> colliders_;
    std::vector<PhysicsBody*> bodyList_;  // in creation order, for steady iteration
    std::uint32_t nextId_ = 1;
    int stepCount_ = 0;
    mutable bool boundsStale_ = false;

    struct TrackedPair {
        std::uint64_t key;  // a << 32 | b
        bool trigger;
        // Removing a collider drops its pairs, so these never dangle.
        PhysicsCollider* a;
        PhysicsCollider* b;
    };
    std::vector<TrackedPair> pairs_;  // sorted by key
    std::vector<TrackedPair> scratchPairs_;
    std::vector<PhysicsContactEvent> events_;
    std::vector<PhysicsContactPoint> points_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ContactPhase, {engine::ContactPhase::Enter, "Enter"}, {engine::ContactPhase::Stay, "Stay"},
                  {engine::ContactPhase::Exit, "Exit"})

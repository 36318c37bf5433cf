/*
 * Turns a PhysicsShape into a Bullet shape and passes changes to a collider on to wherever Bullet
 * holds it. A static collider or a trigger has its own collision object, while a solid collider on
 * a body exists only as part of that body's shape. Setters therefore update the own object,
 * rebuild the body, or leave the choice to the world's RefreshCollider. The stored pose is
 * relative to the body when there is one, and the World methods combine the two.
 */
#include "engine/physics/PhysicsCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BulletSupport.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

// No Bullet shape exists yet; a body's RebuildShape skips a collider until BuildBulletShape has
// run.
PhysicsCollider::PhysicsCollider(PhysicsWorld& world, ColliderId id) : world_(&world), id_(id) {}

// Members go in reverse order: the object first, then its shape, then the mesh array the shape
// reads.
PhysicsCollider::~PhysicsCollider() = default;

void PhysicsCollider::BuildBulletShape() {
    meshArray_.reset();
    shapeOffset_ = glm::vec3(0.0f);
    std::unique_ptr<btCollisionShape> shape;
    switch (shape_.Type()) {
        case ShapeType::Box: {
            const glm::vec3 h = shape_.HalfExtents();
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // Bullet keeps its margin inside the box; thin boxes need a thinner one.
            const float minHalf = std::min({h.x, h.y, h.z});
            // Half extents of 0.16 or more get 0.04; a smallest half extent of 0.05 gets 0.0125.
            box->setMargin(std::min(0.04f, minHalf * 0.25f));
            shape = std::move(box);
            break;
        }
        case ShapeType::Sphere:
            shape = std::make_unique<btSphereShape>(shape_.Radius());
            break;
        case ShapeType::Capsule: {
            const float r = shape_.Radius();
            // Height includes both round ends, while Bullet wants the distance between their
            // centres: height 2 and radius 0.5 give 1. If nothing is left between them, a sphere
            // is used.
            const float between = shape_.Height() - 2.0f * r;
            if (between <= 1e-5f) {
                shape = std::make_unique<btSphereShape>(r);
            } else if (shape_.Axis() == 0) {
                shape = std::make_unique<btCapsuleShapeX>(r, between);
            } else if (shape_.Axis() == 2) {
                shape = std::make_unique<btCapsuleShapeZ>(r, between);
            } else {
                // Bullet's plain capsule stands along Y.
                shape = std::make_unique<btCapsuleShape>(r, between);
            }
            break;
        }
        case ShapeType::TriangleMesh: {
            const auto& mesh = shape_.Mesh();
            // Without at least one triangle there is nothing to build a tree over, so an empty
            // shape takes its place.
            if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty()) {
                shape = std::make_unique<btEmptyShape>();
                break;
            }
            btIndexedMesh part;
            // The division drops an incomplete last triangle: 7 indices make 2.
            part.m_numTriangles = int(mesh->indices.size() / 3);
            // Bullet reads indices and vertices in place, so the mesh's arrays must neither move
            // nor be freed while the shape lives.
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
            part.m_triangleIndexStride = 3 * int(sizeof(std::uint32_t));
            part.m_numVertices = int(mesh->vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
            part.m_vertexStride = int(sizeof(glm::vec3));
            part.m_vertexType = PHY_FLOAT;
            meshArray_ = std::make_unique<btTriangleIndexVertexArray>();
            meshArray_->addIndexedMesh(part, PHY_INTEGER);
            shape = std::make_unique<btBvhTriangleMeshShape>(meshArray_.get(), true);
            break;
        }
        case ShapeType::HeightField: {
            const auto& f = shape_.Field();
            // One cell needs two samples each way, and every sample needs a height: 3 columns by 4
            // rows need at least 12.
            if (!f || f->columns < 2 || f->rows < 2 || int(f->heights.size()) < f->columns * f->rows) {
                shape = std::make_unique<btEmptyShape>();
                break;
            }
            const Aabb local = shape_.LocalBounds();
            auto field = std::make_unique<btHeightfieldTerrainShape>(f->columns, f->rows, f->heights.data(),
                                                                     local.min.y, local.max.y, 1, false);
            // Bullet spaces samples one unit apart, so the cell size is applied as scale;
            // cellSize.y runs along Z. Heights are used unscaled.
            field->setLocalScaling(btVector3(f->cellSize.x, 1.0f, f->cellSize.y));
            // Bullet centres the field on its bounds; ours starts at the first sample.
            shapeOffset_ = local.Center();
            shape = std::move(field);
            break;
        }
    }
    btShape_ = std::move(shape);
}

void PhysicsCollider::SetShape(const PhysicsShape& shape) {
    // The call is dropped without notice, and the old shape stays.
    if (body_ && !shape.IsConvex()) return;  // meshes stay on static colliders
    if (inWorld_) world_->RemoveFromWorld(*this);
    // The old shape may still be in the body's shape until the refresh below.
    std::unique_ptr<btCollisionShape> oldShape = std::move(btShape_);
    std::unique_ptr<btTriangleIndexVertexArray> oldMesh = std::move(meshArray_);
    shape_ = shape;
    BuildBulletShape();
    if (object_) object_->setCollisionShape(btShape_.get());
    world_->RefreshCollider(*this);
}

void PhysicsCollider::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Forgetting the pairs first means the next CollectContacts finds nothing to end, so no Exit
    // is sent. If the collider is enabled again while touching, that counts as a new Enter.
    if (!enabled) world_->DropPairs(id_);
    world_->RefreshCollider(*this);
}

// Tracked pairs are kept, so a pair still touching whose kind changes is reported as Exit and then
// Enter by the next CollectContacts.
void PhysicsCollider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    world_->RefreshCollider(*this);
}

void PhysicsCollider::SetLayer(int layer) {
    if (!CollisionLayers::IsValid(layer) || layer == layer_) return;
    layer_ = layer;
    world_->RefreshCollider(*this);
}

void PhysicsCollider::SetMaterial(const PhysicsMaterialData& material) {
    material_ = material;
    if (object_) {
        object_->setFriction(material_.dynamicFriction);
        object_->setRestitution(material_.bounciness);
        object_->setUserIndex2(int(material_.frictionCombine));
        object_->setUserIndex3(int(material_.bounceCombine));
    }
    // The body takes its first solid collider's material, so a change to a later one is stored but
    // does not alter the body's friction.
    if (body_ && !trigger_) body_->ApplyMaterial();
}

void PhysicsCollider::SetDynamicFriction(float friction) {
    // Works on a copy so that the other material values are kept; a negative friction becomes 0.
    PhysicsMaterialData m = material_;
    m.dynamicFriction = std::max(friction, 0.0f);
    SetMaterial(m);
}

void PhysicsCollider::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    position_ = position;
    rotation_ = glm::normalize(rotation);
    if (body_ && !trigger_) {
        // A solid collider's pose is built into the body's shape, so moving it costs a full
        // rebuild, which also wakes a dynamic body.
        if (enabled_) body_->RebuildShape();
        return;
    }
    if (inWorld_) world_->PlaceOwnObject(*this);
}

glm::vec3 PhysicsCollider::WorldPosition() const {
    if (!body_) return position_;
    // The offset turns with the body: a body at (10,0,0) turned 90 degrees about Y puts a local
    // (1,0,0) at (10,0,-1).
    return body_->Position() + body_->Rotation() * position_;
}

glm::quat PhysicsCollider::WorldRotation() const {
    if (!body_) return rotation_;
    return body_->Rotation() * rotation_;
}

Aabb PhysicsCollider::WorldBounds() const {
    return shape_.WorldBounds(WorldPosition(), WorldRotation());
}

}  // namespace engine

/*
 * Keeps a tree of transforms in which only the local pose is stored; world values are worked out
 * on demand by recursing through the parents, so moving a parent needs no update of its children.
 * World setters convert into the parent's space and go through the local setters, which stamp the
 * change with Touch. SetParent keeps both sides of a link in step, the parent pointer and the
 * parent's child list, and tells the world about roots and scenes.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalized on every write, so repeated small rotations do not let rounding drift build up in
    // the quaternion.
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
}
glm::vec3 Transform::LocalEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

glm::vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const glm::vec3& p) {
    // Only the parent's transform matters here, not this object's own rotation or scale, so
    // position and rotation can be set in either order.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }
void Transform::SetRotation(const glm::quat& q) {
    // Solves parent * local = q for local; the inverse must stand on the left because quaternion
    // products do not commute.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}
glm::vec3 Transform::EulerAngles() const { return Quat::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
// Multiplies the scales axis by axis and ignores rotations between the levels, so it cannot
// express the skew that a rotated child gets under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
void Transform::SetForward(const glm::vec3& forward) { SetRotation(Quat::LookRotation(forward)); }

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Scale applies first, then rotation, then translation, the same order as in TransformPoint;
    // the two must stay in step.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    glm::vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    // Undoes TransformPoint in reverse, outermost parent first. With position 1 and scale 2 on x,
    // a point at x = 5 gives (5 - 1) / 2 = 2, and TransformPoint(2) gives 5 again.
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 so that no infinity or NaN gets into
    // poses.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // Subtracting the image of the origin cancels every translation up the chain and leaves
    // rotation and scale, whereas TransformDirection applies rotation alone.
    return TransformPoint(v) - TransformPoint(glm::vec3(0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return InverseTransformPoint(v + Position()) - InverseTransformPoint(Position());
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    glm::quat r = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * Rotation());
}
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat r = Quat::AngleAxis(degrees, axis);
    // Swings the offset from the pivot, then turns the object by the same rotation so it keeps its
    // facing relative to the pivot.
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}
void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 dir = worldPoint - Position();
    // Compares the squared distance, so a target within about 1e-6 units leaves the rotation
    // alone; so short a vector gives no usable direction.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}
void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.Position(), worldUp); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the object itself, so this covers both cases. A cycle would make every
    // walk up the parents endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot make an object a child of itself or of one of its children.", gameObject());
        return;
    }
    // The world pose must be read before the links change, since it is computed through the old
    // parent.
    glm::vec3 wp = Position();
    glm::quat wr = Rotation();
    glm::vec3 ws = LossyScale();
    GameObject* go = gameObject();
    World* world = go->GetWorld();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->Touch();
    } else if (world && !go->IsTemplate()) {
        // An object without a parent is listed as a root in the world, so it leaves that list
        // before it gains a parent. Templates are kept out of these lists.
        world->RemoveRoot(*go);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (world && !go->IsTemplate() && parent_->gameObject()->GetScene() != go->GetScene())
            world->ReparentScene(*go, parent_->gameObject()->GetScene());
    } else if (world && !go->IsTemplate()) {
        world->AddRoot(*go);
    }
    // Runs after parent_ has changed, because it converts into the space of the new parent.
    if (worldPositionStays) SetLocalFromWorld(wp, wr, &ws);
    // Needed in both cases: even with the local pose kept, the world pose may have moved. The new
    // stamp is the highest so far, so HierarchyVersion grows even when the new parents carry old
    // stamps.
    Touch();
    if (world && !go->IsTemplate()) world->OnActiveChanged(*go);
}

// Writes the fields directly without stamping them, so the caller must call Touch, as SetParent
// does.
void Transform::SetLocalFromWorld(const glm::vec3& position, const glm::quat& rotation, const glm::vec3* scale) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
    if (scale) {
        glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // Under a parent scale of zero the world scale is kept as the local one. Otherwise a world
        // scale of 6 under a parent scale of 2 gives 3.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {safeDiv(scale->x, ps.x), safeDiv(scale->y, ps.y), safeDiv(scale->z, ps.z)};
    }
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range("Transform child out of bounds");
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots have no parent list, so their place comes from the scene; without a scene, or when
        // not listed there, the result is 0.
        Scene* s = gameObject()->GetScene();
        if (!s) return 0;
        const auto& roots = s->RootObjects();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order follows creation order
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index is the final place: among three children, 3 becomes
    // 2, the last. SetAsLastSibling relies on this when it passes the full count.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    Touch();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    // Follows one name per level among direct children. The first match is taken without going
    // back, so a later sibling of the same name is not searched. An empty path returns this
    // transform.
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject()->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
    // SetParent erases each child from children_, which would invalidate a loop running over the
    // list itself.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

namespace {
// Shared by all transforms, so stamps of different objects can be compared; a version of 0 means
// never touched.
std::uint64_t g_transformStamp = 0;
}  // namespace

void Transform::Touch() { version_ = ++g_transformStamp; }

std::uint64_t Transform::HierarchyVersion() const {
    std::uint64_t v = 0;
    // The maximum suffices because each new stamp exceeds all earlier ones, so a change anywhere
    // up the chain raises it.
    for (const Transform* t = this; t; t = t->parent_) v = std::max(v, t->version_);
    return v;
}

}  // namespace engine

/*
 * Start launches a coroutine that gathers the object's colliders and then calls CreateObject up to
 * noOfObjects times, pausing after each copy. CreateObject draws a point through
 * RandomPointInBounds, tries to move it onto the navigation mesh and places the copy there. It is
 * also a handler that scene data can call for extra copies, but it draws from colliderBounds,
 * which Generate fills, so it needs Start to have run.
 */
#include "game/blocks/ObjectGeneratorInBounds.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace {
constexpr float kMeshSearch = 10.0f;  // metres around the drawn point
constexpr int kFirstAreaOnly = 1;     // area mask of the "Walkable" area
}  // namespace

void ObjectGeneratorInBounds::Bind(engine::ClassBuilder<ObjectGeneratorInBounds>& b) {
    b.Field("toCreate", &ObjectGeneratorInBounds::toCreate)
        .Field("noOfObjects", &ObjectGeneratorInBounds::noOfObjects)
        .Field("delayBetweenInstantiation", &ObjectGeneratorInBounds::delayBetweenInstantiation)
        .Event("onObjectCreated", &ObjectGeneratorInBounds::onObjectCreated)
        .Field("parentTransform", &ObjectGeneratorInBounds::parentTransform)
        .Handler("CreateObject", &ObjectGeneratorInBounds::CreateObject);
}

void ObjectGeneratorInBounds::Start() {
    StartCoroutine(Generate());
}

engine::Routine ObjectGeneratorInBounds::Generate() {
    colliderBounds.clear();
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) colliderBounds.emplace_back(c);
    for (int i = 0; i < noOfObjects; ++i) {
        // A failure ends the whole run, so a missing template gives one error line instead of one
        // for each planned copy.
        if (!CreateObject()) co_return;
        co_await engine::WaitForSeconds{delayBetweenInstantiation};
    }
}

bool ObjectGeneratorInBounds::RandomPointInBounds(glm::vec3& point) {
    const int count = static_cast<int>(colliderBounds.size());
    if (count == 0) {
        engine::Log::Error("ObjectGeneratorInBounds: no collider on this object gives an area to fill", this);
        return false;
    }
    // The index relies on the integer Range leaving out its upper end: 3 colliders give 0, 1 or 2.
    engine::Collider* c = colliderBounds[static_cast<std::size_t>(engine::Random::Range(0, count))].Get();
    if (!c) {
        engine::Log::Error("ObjectGeneratorInBounds: a collider of the area is gone", this);
        return false;
    }
    // The box is sampled, not the collider's own shape, so a point near a corner can lie outside a
    // sphere collider. Extents are half sizes: centre x 5 with extent 2 draws from 3 to 7.
    const engine::Bounds box = c->Bounds();
    // Drawn in this order: x, y, z.
    const float x = engine::Random::Range(-box.extents.x, box.extents.x);
    const float y = engine::Random::Range(-box.extents.y, box.extents.y);
    const float z = engine::Random::Range(-box.extents.z, box.extents.z);
    point = box.center + glm::vec3(x, y, z);
    return true;
}

bool ObjectGeneratorInBounds::CreateObject() {
    engine::GameObject* original = toCreate.Get();
    if (!original) {
        engine::Log::Error("ObjectGeneratorInBounds: no template to copy", this);
        return false;
    }
    glm::vec3 point;
    if (!RandomPointInBounds(point)) return false;
    engine::NavMeshHit hit;
    glm::vec3 at = point;
    if (engine::NavMesh::SamplePosition(point, hit, kMeshSearch, kFirstAreaOnly)) {
        at = hit.position;
    } else {
        // A failed sample has no place to give; the drawn point is the best there is.
        engine::Log::Warning(
            "ObjectGeneratorInBounds: no walkable mesh within 10 of the drawn point; the copy goes there", this);
    }
    // The copy starts 1 unit above the chosen point, also when no mesh was found. The quaternion
    // takes w first, so this one means no rotation.
    engine::GameObject* copy = engine::World::Require().Instantiate(*original, at + glm::vec3(0.0f, 1.0f, 0.0f),
                                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Parented with its world pose kept, and before the event, so listeners get the copy in its
    // final place.
    copy->transform()->SetParent(parentTransform.Get(), true);
    onObjectCreated.Invoke(copy);
    return true;
}

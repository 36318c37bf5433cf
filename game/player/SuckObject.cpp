/*
 * Pulls objects to the suck base, shrinks them and captures them on arrival, in one of two ways
 * chosen by suckOnStay. When it is off, objects are put on a list and Update pulls each of them
 * every frame until it is close enough. When it is on, Update rests and the collider listeners do
 * the work: one notes the scale, one pulls by a frame's step per call, and one puts the object
 * back. Both ways end in Capture, followed by the success events.
 */
#include "game/player/SuckObject.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

void SuckObject::Bind(engine::ClassBuilder<SuckObject>& b) {
    using engine::Collider;
    using engine::Transform;
    b.Field("suckBase", &SuckObject::suckBase)
        .Field("suckSpeed", &SuckObject::suckSpeed)
        .Event("onSuckSuccess", &SuckObject::onSuckSuccess)
        .Event("onSuckSuccess_pram", &SuckObject::onSuckSuccess_pram)
        .Field("suckOnStay", &SuckObject::suckOnStay)
        .Overload<void(Transform*)>("Listener_AddToSuckList", &SuckObject::Listener_AddToSuckList)
        .Overload<void(Collider*)>("Listener_AddToSuckList", &SuckObject::Listener_AddToSuckList)
        .Handler("Listener_GetInRange", &SuckObject::Listener_GetInRange)
        .Handler("Listener_SuckObject", &SuckObject::Listener_SuckObject)
        .Handler("Listener_UnSuckObject", &SuckObject::Listener_UnSuckObject);
}

// Refuses objects that Capture has already switched off, so one cannot be captured twice while its
// destruction is pending.
bool SuckObject::Takes(const engine::Transform* t) {
    return t && !t->IsPendingDestroy() && t->gameObject()->ActiveInHierarchy();
}

engine::Transform* SuckObject::Base() {
    engine::Transform* base = suckBase.Get();
    if (!base && !reportedNoBase_) engine::Log::Error("SuckObject: no suck base to pull objects to", this);
    // Reset at each call, so a missing base is logged once, and once more if it is found and then
    // goes missing again.
    reportedNoBase_ = !base;
    return base;
}

void SuckObject::Capture(engine::Transform& t) {
    engine::GameObject* object = t.gameObject();
    // Switched off first so that it vanishes at once, even if the destruction itself comes later.
    object->SetActive(false);
    object->GetWorld()->Destroy(object);
}

void SuckObject::Listener_AddToSuckList(engine::Transform* obj) {
    if (!Takes(obj)) return;
    // A second entry for the same object would move and shrink it twice per frame and capture it
    // twice.
    if (std::none_of(toSuck.begin(), toSuck.end(), [obj](const auto& r) { return r.Get() == obj; }))
        toSuck.emplace_back(obj);
}

void SuckObject::Listener_AddToSuckList(engine::Collider* obj) {
    if (obj) Listener_AddToSuckList(obj->transform());
}

void SuckObject::Update() {
    if (suckOnStay || toSuck.empty()) return;
    engine::Transform* base = Base();
    if (!base) return;
    const float dt = engine::Time::DeltaTime();
    const float step = suckSpeed * dt;
    // With a suckSpeed of 2 and a frame of 0.05 s the step is 0.1: the object comes 0.1 closer and
    // keeps 0.9 of its scale. The clamp keeps a long frame from turning the scale negative.
    const float shrink = 1.0f - std::clamp(step, 0.0f, 1.0f);
    // Captures are raised after the walk, in list order, so a handler that
    // lists or captures more cannot disturb it.
    std::vector<engine::Ref<engine::Transform>> captured;
    std::erase_if(toSuck, [&](const engine::Ref<engine::Transform>& r) {
        engine::Transform* t = r.Get();
        // Objects destroyed elsewhere leave the list without raising an event.
        if (!t || t->IsPendingDestroy()) return true;
        if (!t->gameObject()->ActiveInHierarchy()) return false;  // paused while switched off elsewhere
        const glm::vec3 target = base->Position();
        t->SetPosition(engine::Vec3::MoveTowards(t->Position(), target, step));
        t->SetLocalScale(t->LocalScale() * shrink);
        if (engine::Vec3::Distance(t->Position(), target) >= kCaptureDistance) return false;
        captured.push_back(r);
        return true;
    });
    for (const auto& r : captured) {
        engine::Transform* t = r.Get();
        // A handler run for an earlier capture may have emptied this reference; then no event is
        // raised for it.
        if (!t) continue;
        Capture(*t);
        onSuckSuccess_pram.Invoke(t);
        onSuckSuccess.Invoke();
    }
}

void SuckObject::Listener_GetInRange(engine::Collider* collider) {
    if (!suckOnStay || !collider || !Takes(collider->transform())) return;
    // A single scale is held: that of the object that came in range last, for
    // Listener_UnSuckObject to give back.
    initScale = collider->transform()->LocalScale();
}

void SuckObject::Listener_SuckObject(engine::Collider* collider) {
    if (!suckOnStay || !collider || !Takes(collider->transform())) return;
    engine::Transform* base = Base();
    if (!base) return;
    engine::Transform* t = collider->transform();
    const float step = suckSpeed * engine::Time::DeltaTime();
    const glm::vec3 target = base->Position();
    t->SetPosition(engine::Vec3::MoveTowards(t->Position(), target, step));
    // Takes a fixed length off the scale, not a fraction as in Update, so it reaches exactly zero:
    // from (1, 1, 1), about 1.73 long, at a suckSpeed of 2 in about 0.87 s.
    t->SetLocalScale(engine::Vec3::MoveTowards(t->LocalScale(), glm::vec3(0.0f), step));
    const bool shrunk = engine::Vec3::Magnitude(t->LocalScale()) <= 0.00001f;
    const bool arrived = engine::Vec3::Distance(t->Position(), target) <= 0.00001f;
    // Either one is enough, so a small object far from the base is captured as soon as it has
    // shrunk away.
    if (!shrunk && !arrived) return;
    Capture(*t);
    onSuckSuccess.Invoke();
}

void SuckObject::Listener_UnSuckObject(engine::Collider* collider) {
    if (!suckOnStay || !collider || !Takes(collider->transform())) return;
    engine::Transform* t = collider->transform();
    engine::RaycastHit hit;
    // Looks along the object's own down direction and sets it 0.2 above what it hits. With nothing
    // within 1000 units it stays where it is and just regains its scale.
    if (engine::Physics::Raycast(t->Position(), -t->Up(), hit, 1000.0f))
        t->SetPosition(hit.point + glm::vec3(0.0f, 0.2f, 0.0f));
    t->SetLocalScale(initScale);
}

#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

// The hero's vacuum: pulls objects toward its base while shrinking them and
// captures them there. In list mode every listed object is pulled each frame
// until it arrives; in stay mode an object is pulled only while it stays in
// the vacuum's volume and is dropped back when it leaves. A captured object
// is switched off at once and destroyed at the end of the frame, so it is
// captured once however many contacts or physics steps still report it.
class SuckObject : public engine::Component {
    ENGINE_COMPONENT(SuckObject, engine::Component)

public:
    static void Bind(engine::ClassBuilder<SuckObject>& b);

    // Distance to the base below which a listed object counts as captured (metres).
    static constexpr float kCaptureDistance = 0.3f;

    // Lists an object for list mode (once, whichever way it is named).
    void Listener_AddToSuckList(engine::Transform* obj);
    void Listener_AddToSuckList(engine::Collider* obj);
    // Stay mode: remembers the scale of what enters.
    void Listener_GetInRange(engine::Collider* collider);
    // Stay mode: one physics step of pull and shrink.
    void Listener_SuckObject(engine::Collider* collider);
    // Stay mode: drops what leaves onto the ground below it at its remembered scale.
    void Listener_UnSuckObject(engine::Collider* collider);

    const std::vector<engine::Ref<engine::Transform>>& ToSuck() const { return toSuck; }

    engine::Ref<engine::Transform> suckBase;
    float suckSpeed = 1.0f;  // metres per second, and the shrink rate
    engine::BindableEvent<> onSuckSuccess;
    engine::BindableEvent<engine::Transform*> onSuckSuccess_pram;
    glm::vec3 initScale{0.0f};
    bool suckOnStay = false;
    std::vector<engine::Ref<engine::Transform>> toSuck;

    void Update() override;

private:
    // Live, active and not going: what every handler takes.
    static bool Takes(const engine::Transform* t);
    // The base, or one error line (once) when it is missing.
    engine::Transform* Base();
    // Switched off now, destroyed at the end of the frame.
    static void Capture(engine::Transform& t);

    bool reportedNoBase_ = false;
};

/*
 * Gives each object a life block with a fresh id and clears its target on destruction, so handles
 * sharing the block read as none.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextInstanceId() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : life_(std::make_shared<Life>()) {
    life_->target = this;
    life_->instanceId = NextInstanceId();
}

Object::~Object() { KillLife(); }

void Object::KillLife() {
    if (life_) life_->target = nullptr;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    // With no current world the request is dropped.
    if (World* w = World::Current()) w->Destroy(object, delaySeconds);
}

}  // namespace engine

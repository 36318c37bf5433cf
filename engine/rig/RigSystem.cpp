/*
 * Keeps the cameras, brains and groups of one world in three lists of plain pointers, which the
 * components enter and leave through Register and Unregister. Each late update raises the pass
 * number, then updates the groups before the brains, so a camera that follows a group sees this
 * frame's centre. LiveCamera picks its winner from the camera list alone.
 */
#include "engine/rig/RigSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/TargetGroup.h"
#include "engine/rig/VirtualCamera.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

RigSystem& RigSystem::Of(World& world) {
    return *world.EnsureSystem<RigSystem>();
}

void RigSystem::Register(VirtualCamera& camera) {
    // A new stamp is given even to a camera already in the list, so registering again makes it the
    // newest among equals.
    camera.SetEnableStamp(nextStamp_++);
    AddOnce(cameras_, &camera);
}
void RigSystem::Unregister(VirtualCamera& camera) {
    Remove(cameras_, &camera);
}
void RigSystem::Register(CameraBrain& brain) {
    AddOnce(brains_, &brain);
}
void RigSystem::Unregister(CameraBrain& brain) {
    Remove(brains_, &brain);
}
void RigSystem::Register(TargetGroup& group) {
    AddOnce(groups_, &group);
}
void RigSystem::Unregister(TargetGroup& group) {
    Remove(groups_, &group);
}

VirtualCamera* RigSystem::LiveCamera() const {
    VirtualCamera* best = nullptr;
    // Priorities 10, 20, 20 with stamps 3, 1, 2 give the third camera: it ties on 20 and has the
    // later stamp.
    for (VirtualCamera* c : cameras_) {
        // Registered cameras are the enabled ones on active objects.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->EnableStamp() > best->EnableStamp()))
            best = c;
    }
    return best;
}

void RigSystem::LateUpdate(float dtSeconds) {
    // Nothing here calls game code, so the lists cannot change under the loops.
    ++pass_;
    for (TargetGroup* g : groups_) World::Guard(g, [&] { g->DoUpdate(); });
    for (CameraBrain* b : brains_) World::Guard(b, [&] { b->ManualUpdate(dtSeconds); });
}

}  // namespace engine

/*
 * Keeps the debug flag in the current world's slots, seeded from the NDEBUG check, so a change
 * made in one world does not carry over to the next.
 */
#include "engine/render/DebugBuild.h"

#include "engine/core/World.h"

namespace engine {

namespace {
struct DebugBuildState {
    bool on = DebugBuild::CompiledAsDebug();
};
}  // namespace

bool DebugBuild::CompiledAsDebug() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool DebugBuild::IsOn() {
    World* w = World::Current();
    return w ? w->Slots().Get<DebugBuildState>().on : CompiledAsDebug();
}

void DebugBuild::Set(bool on) {
    if (World* w = World::Current()) w->Slots().Get<DebugBuildState>().on = on;
}

}  // namespace engine

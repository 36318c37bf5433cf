/*
 * Calls the registration function of each engine folder in a fixed sequence, core first, so that
 * one call makes the component classes and asset kinds of all those folders known; it keeps no
 * state itself.
 */
#include "engine/EngineClasses.h"

#include "engine/anim/AnimClasses.h"
#include "engine/audio/AudioClasses.h"
#include "engine/core/CoreClasses.h"
#include "engine/nav/NavClasses.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/render/RenderClasses.h"
#include "engine/rig/RigClasses.h"
#include "engine/sequencer/SequencerClasses.h"
#include "engine/ui/UiClasses.h"

namespace engine {

void RegisterEngineClasses() {
    RegisterCoreClasses();
    RegisterRenderClasses();
    RegisterUiClasses();
    RegisterAudioClasses();
    RegisterPhysicsClasses();
    RegisterNavClasses();
    RegisterAnimClasses();
    RegisterRigClasses();
    RegisterSequencerClasses();
}

}  // namespace engine

/*
 * Adds the rig's five component classes to the class registry, the same registry that scene
 * loading searches by type name to create components from data.
 */
#include "engine/rig/RigClasses.h"

#include "engine/core/Reflection.h"
#include "engine/rig/AimBody.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/OrbitalFollowBody.h"
#include "engine/rig/TargetGroup.h"
#include "engine/rig/VirtualCamera.h"

namespace engine {

void RegisterRigClasses() {
    ClassRegistry::Register<VirtualCamera>();
    ClassRegistry::Register<OrbitalFollowBody>();
    ClassRegistry::Register<AimBody>();
    ClassRegistry::Register<CameraBrain>();
    ClassRegistry::Register<TargetGroup>();
}

}  // namespace engine

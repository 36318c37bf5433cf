/*
 * Enters the three animation components in the ClassRegistry and ties the asset kind
 * "animatorControllers" to AnimatorControllerAsset::Load, the function handed to the catalogue for
 * that kind; no asset is loaded here.
 */
#include "engine/anim/AnimClasses.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/core/Reflection.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

void RegisterAnimClasses() {
    ClassRegistry::Register<Animator>();
    ClassRegistry::Register<PositionConstraint>();
    ClassRegistry::Register<LookAtConstraint>();
    AssetCatalogue::RegisterKind("animatorControllers", &AnimatorControllerAsset::Load);
}

}  // namespace engine

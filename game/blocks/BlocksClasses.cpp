/*
 * Makes the block classes known to the engine from a single function. Components go to the class
 * registry, and the one animator state behaviour goes to a registry of its own. The includes are
 * needed because each Register call is a template instantiated with the class itself.
 */
#include "game/blocks/BlocksClasses.h"

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/core/Reflection.h"
#include "game/blocks/AnimatorStateMessage.h"
#include "game/blocks/AudioPlayer.h"
#include "game/blocks/AudioSourceVolumeSetter.h"
#include "game/blocks/AudioTrigger.h"
#include "game/blocks/ColliderDetector.h"
#include "game/blocks/ColliderEvents.h"
#include "game/blocks/MonoDebug.h"
#include "game/blocks/MonoEvents.h"
#include "game/blocks/ObjectGeneratorInBounds.h"
#include "game/blocks/Projectile.h"
#include "game/blocks/Counter.h"
#include "game/blocks/MaxScoreSaver.h"
#include "game/blocks/Timer.h"
#include "game/blocks/LightFlicker.h"
#include "game/blocks/OverrideEnvironmentLightSettings.h"
#include "game/blocks/VFXHolder.h"
#include "game/blocks/VFXTrigger.h"
#include "game/blocks/WaitThenExecute.h"
#include "game/blocks/ScaleTransition.h"
#include "game/blocks/CreateCopyObject.h"
#include "game/blocks/DestroyAfterTime.h"
#include "game/blocks/ParentSetter.h"
#include "game/blocks/UnParent.h"
#include "game/blocks/ChildEnabler.h"
#include "game/blocks/DebugBuildObjects.h"
#include "game/blocks/OverrideTag.h"
#include "game/blocks/RigidBodyUtils.h"
#include "game/blocks/PrefCondition.h"
#include "game/blocks/PointsToLineRenderer.h"
#include "game/blocks/MaterialOffsetChanger.h"
#include "game/blocks/FenceWireLoops.h"
#include "game/blocks/FPSDisplayScript.h"
#include "game/blocks/FillBar.h"

// A new block needs both its header above and a line here. Which registry it belongs in follows
// from its base class: engine::Component types go to ClassRegistry, engine::StateMachineBehaviour
// types to StateMachineBehaviourRegistry.
void RegisterBlocksClasses() {
    engine::ClassRegistry::Register<AudioPlayer>();
    engine::ClassRegistry::Register<AudioTrigger>();
    engine::ClassRegistry::Register<AudioSourceVolumeSetter>();
    engine::ClassRegistry::Register<ColliderEvents>();
    engine::ClassRegistry::Register<ColliderDetector>();
    engine::ClassRegistry::Register<MonoEvents>();
    // Registered without any build condition, like DebugBuildObjects and FPSDisplayScript below,
    // so these classes are known in every build that calls this function.
    engine::ClassRegistry::Register<MonoDebug>();
    engine::ClassRegistry::Register<Projectile>();
    engine::ClassRegistry::Register<ObjectGeneratorInBounds>();
    // AnimatorStateMessage derives from StateMachineBehaviour and describes its data with Visit
    // rather than Bind. Its name is passed as a string here, so renaming the class does not change
    // the name it is registered under.
    engine::StateMachineBehaviourRegistry::Register<AnimatorStateMessage>("AnimatorStateMessage");
    engine::ClassRegistry::Register<Counter>();
    engine::ClassRegistry::Register<Timer>();
    engine::ClassRegistry::Register<MaxScoreSaver>();
    engine::ClassRegistry::Register<VFXHolder>();
    engine::ClassRegistry::Register<VFXTrigger>();
    engine::ClassRegistry::Register<LightFlicker>();
    engine::ClassRegistry::Register<OverrideEnvironmentLightSettings>();
    engine::ClassRegistry::Register<WaitThenExecute>();
    engine::ClassRegistry::Register<ScaleTransition>();
    engine::ClassRegistry::Register<CreateCopyObject>();
    engine::ClassRegistry::Register<DestroyAfterTime>();
    engine::ClassRegistry::Register<ParentSetter>();
    engine::ClassRegistry::Register<UnParent>();
    engine::ClassRegistry::Register<ChildEnabler>();
    engine::ClassRegistry::Register<OverrideTag>();
    engine::ClassRegistry::Register<RigidBodyUtils>();
    engine::ClassRegistry::Register<PrefCondition>();
    engine::ClassRegistry::Register<DebugBuildObjects>();
    engine::ClassRegistry::Register<PointsToLineRenderer>();
    engine::ClassRegistry::Register<MaterialOffsetChanger>();
    engine::ClassRegistry::Register<FenceWireLoops>();
    engine::ClassRegistry::Register<FPSDisplayScript>();
    engine::ClassRegistry::Register<FillBar>();
}

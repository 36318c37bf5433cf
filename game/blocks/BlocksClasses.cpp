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

void RegisterBlocksClasses() {
    engine::ClassRegistry::Register<AudioPlayer>();
    engine::ClassRegistry::Register<AudioTrigger>();
    engine::ClassRegistry::Register<AudioSourceVolumeSetter>();
    engine::ClassRegistry::Register<ColliderEvents>();
    engine::ClassRegistry::Register<ColliderDetector>();
    engine::ClassRegistry::Register<MonoEvents>();
    engine::ClassRegistry::Register<MonoDebug>();
    engine::ClassRegistry::Register<Projectile>();
    engine::ClassRegistry::Register<ObjectGeneratorInBounds>();
    engine::StateMachineBehaviourRegistry::Register<AnimatorStateMessage>("AnimatorStateMessage");
    engine::ClassRegistry::Register<Counter>();
    engine::ClassRegistry::Register<Timer>();
    engine::ClassRegistry::Register<MaxScoreSaver>();
    engine::ClassRegistry::Register<VFXHolder>();
    engine::ClassRegistry::Register<VFXTrigger>();
    engine::ClassRegistry::Register<LightFlicker>();
    engine::ClassRegistry::Register<OverrideEnvironmentLightSettings>();
}

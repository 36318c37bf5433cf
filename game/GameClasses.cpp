#include "game/GameClasses.h"

#include "engine/anim/AnimClasses.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/audio/AudioClasses.h"
#include "engine/core/CoreClasses.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavClasses.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/render/RenderClasses.h"
#include "engine/ui/UiClasses.h"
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
#include "game/flow/DontDestoryOnLoad.h"
#include "game/flow/InitialSceneLoader.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/TextChanger.h"
#include "game/menus/FillBar.h"
#include "game/menus/HeaderController.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuCreator.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SpecialUIButton.h"
#include "game/menus/Toast.h"
#include "game/menus/ToastsManager.h"
#include "game/player/GamePlayCameraHolder.h"
#include "game/online/VersionChecker.h"
#include "game/online/WebRequestExample.h"
#include "game/online/internet_Check.h"

void RegisterGameClasses() {
    engine::RegisterCoreClasses();
    engine::RegisterRenderClasses();
    engine::RegisterUiClasses();
    engine::RegisterAudioClasses();
    engine::RegisterPhysicsClasses();
    engine::RegisterNavClasses();
    engine::RegisterAnimClasses();

    using engine::ClassRegistry;
    // flow
    ClassRegistry::Register<LoadingScreen>();
    ClassRegistry::Register<InitialSceneLoader>();
    ClassRegistry::Register<DontDestoryOnLoad>();
    ClassRegistry::Register<TextChanger>();
    // blocks
    ClassRegistry::Register<AudioPlayer>();
    ClassRegistry::Register<AudioTrigger>();
    ClassRegistry::Register<AudioSourceVolumeSetter>();
    ClassRegistry::Register<ColliderEvents>();
    ClassRegistry::Register<ColliderDetector>();
    ClassRegistry::Register<MonoEvents>();
    ClassRegistry::Register<MonoDebug>();
    ClassRegistry::Register<Projectile>();
    ClassRegistry::Register<ObjectGeneratorInBounds>();
    engine::StateMachineBehaviourRegistry::Register<AnimatorStateMessage>("AnimatorStateMessage");
    // menus
    ClassRegistry::Register<MenuSystem::Menu>();
    ClassRegistry::Register<MenuSystem::MenuManager>();
    ClassRegistry::Register<MenuCreator>();
    ClassRegistry::Register<HeaderController>();
    ClassRegistry::Register<Toast>();
    ClassRegistry::Register<ToastsManager>();
    ClassRegistry::Register<FillBar>();
    ClassRegistry::Register<SpecialUIButton>();
    // player
    ClassRegistry::Register<GamePlayCameraHolder>();
    // online
    ClassRegistry::Register<VersionChecker>();
    ClassRegistry::Register<internet_Check>();
    ClassRegistry::Register<WebRequestExample>();
}

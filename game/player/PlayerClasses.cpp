/*
 * Registers the player components with the engine's class registry, all from one function. Each
 * class is passed as a template argument, so its header is included above the function; this is
 * why the file pulls in the whole folder's components while holding no logic of its own.
 */
#include "game/player/PlayerClasses.h"

#include "engine/core/Reflection.h"
#include "game/player/ArcadeVehicleController.h"
#include "game/player/GameHUDManager.h"
#include "game/player/PlayerHub.h"
#include "game/player/CameraBrainOverride.h"
#include "game/player/CarController.h"
#include "game/player/CameraTargetGroupModifier.h"
#include "game/player/GamePlayCameraHolder.h"
#include "game/player/GamePlayHudOverride.h"
#include "game/player/Joystick.h"
#include "game/player/OrbitCameraInputApplier.h"
#include "game/player/PlayerCameraRecenterOrganizer.h"
#include "game/player/PlayerCustomizationApplier.h"
#include "game/player/PlayerGetter.h"
#include "game/player/PlayerHeath.h"
#include "game/player/PlayerInventory.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerOrganizer.h"
#include "game/player/PlayerVirtualCamera.h"
#include "game/player/PlayerVirtualCameraOverride.h"
#include "game/player/ShooterSetup.h"
#include "game/player/SuckObject.h"
#include "game/player/UIInputMapper.h"

// A new component for this folder needs two edits here: its include above and its own Register
// line below. Renaming or removing a class means changing both places as well, since the list is
// written out by hand and nothing in this function gathers classes by itself.
void RegisterPlayerClasses() {
    engine::ClassRegistry::Register<GamePlayCameraHolder>();
    engine::ClassRegistry::Register<Joystick>();
    engine::ClassRegistry::Register<UIInputMapper>();
    engine::ClassRegistry::Register<PlayerMovement>();
    engine::ClassRegistry::Register<PlayerVirtualCamera>();
    engine::ClassRegistry::Register<PlayerVirtualCameraOverride>();
    engine::ClassRegistry::Register<PlayerCameraRecenterOrganizer>();
    engine::ClassRegistry::Register<OrbitCameraInputApplier>();
    engine::ClassRegistry::Register<CameraBrainOverride>();
    engine::ClassRegistry::Register<CameraTargetGroupModifier>();
    engine::ClassRegistry::Register<PlayerHeath>();
    engine::ClassRegistry::Register<PlayerInventory>();
    engine::ClassRegistry::Register<PlayerOrganizer>();
    engine::ClassRegistry::Register<GamePlayHudOverride>();
    engine::ClassRegistry::Register<PlayerGetter>();
    engine::ClassRegistry::Register<PlayerCustomizationApplier>();
    engine::ClassRegistry::Register<ShooterSetup>();
    engine::ClassRegistry::Register<CarController>();
    engine::ClassRegistry::Register<ArcadeVehicleController>();
    engine::ClassRegistry::Register<GameHUDManager>();
    engine::ClassRegistry::Register<PlayerHub>();
    engine::ClassRegistry::Register<SuckObject>();
}

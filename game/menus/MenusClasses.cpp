/*
 * Hands the menu components to the engine's class registry in one place. Each class needs its
 * header included here, because Register takes the class as a template argument. The function has
 * no state and no guard of its own, so a second call passes the same types to the registry again
 * and relies on the registry to accept that.
 */
#include "game/menus/MenusClasses.h"

#include "engine/core/Reflection.h"
#include "game/menus/HeaderController.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuCreator.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SpecialUIButton.h"
#include "game/menus/HUDMenu.h"
#include "game/menus/OptionsMenu.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/PlayerCustomizationMenu.h"
#include "game/menus/SliderColorPicker.h"
#include "game/menus/CharacterLimit.h"
#include "game/menus/HomeMenu.h"
#include "game/menus/ObjectiveCompleteMenu.h"
#include "game/menus/ObjectiveFailedMenu.h"
#include "game/menus/LeaderboardEntry.h"
#include "game/menus/MiniGameCompleteMenu.h"
#include "game/menus/MiniGameMenu.h"
#include "game/menus/MiniGameMenuCard.h"

// A new component of this folder needs its own line here. The card and row classes stand ahead of
// the screens that hold lists of them, and Menu stands ahead of the screens derived from it.
void RegisterMenusClasses() {
    engine::ClassRegistry::Register<MenuSystem::Menu>();
    engine::ClassRegistry::Register<MenuSystem::MenuManager>();
    engine::ClassRegistry::Register<MenuCreator>();
    engine::ClassRegistry::Register<HeaderController>();
    engine::ClassRegistry::Register<SpecialUIButton>();
    engine::ClassRegistry::Register<HUDMenu>();
    engine::ClassRegistry::Register<OptionsMenu>();
    engine::ClassRegistry::Register<PauseMenu>();
    engine::ClassRegistry::Register<SliderColorPicker>();
    engine::ClassRegistry::Register<PlayerCustomizationMenu>();
    engine::ClassRegistry::Register<CharacterLimit>();
    engine::ClassRegistry::Register<HomeMenu>();
    engine::ClassRegistry::Register<ObjectiveCompleteMenu>();
    engine::ClassRegistry::Register<ObjectiveFailedMenu>();
    engine::ClassRegistry::Register<MiniGameMenuCard>();
    engine::ClassRegistry::Register<MiniGameMenu>();
    engine::ClassRegistry::Register<LeaderboardEntry>();
    engine::ClassRegistry::Register<MiniGameCompleteMenu>();
}

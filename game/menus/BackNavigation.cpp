/*
 * Picks the screen a back action leads to, then closes the current screen and opens that one
 * through the registry.
 */
#include "game/menus/BackNavigation.h"

#include "engine/core/Log.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuManager.h"

namespace MenuSystem {

MenuType BackTarget(const MenuManager& registry, const Menu& self) {
    const Menu* last = registry.lastMenu.Get();
    if (last && last != &self && !last->IsPendingDestroy()) return last->MenuType();
    bool hasHome = false;
    // An entry can be present and still hold nothing, so the reference is checked as well as the
    // key.
    if (auto it = registry.InSceneMenus.find(MenuType::Home); it != registry.InSceneMenus.end() && it->second)
        hasHome = true;
    for (const auto& menu : registry.menus)
        if (menu && menu->MenuType() == MenuType::Home) hasHome = true;
    const MenuType target = hasHome ? MenuType::Home : MenuType::Pause;
    engine::Log::Warning("The " + engine::EnumName(self.MenuType()) + " screen has no previous screen to go back to; opening " +
                             engine::EnumName(target) + ".",
                         &self);
    return target;
}

void GoBack(Menu& self) {
    engine::Ref<MenuManager> registry = MenuManager::Instance();
    if (!registry) return;
    // Settled before the close, so nothing CloseMenu does to the registry or to self can sway the
    // choice.
    const MenuType target = BackTarget(*registry, self);
    registry->CloseMenu(self.MenuType());
    registry->OpenMenu(target);
}

}  // namespace MenuSystem

/*
 * Opens and closes the listed screens through the scene's MenuManager, at start when runOnStart is
 * set or whenever the bound handler is called.
 */
#include "game/menus/MenuCreator.h"

#include "game/menus/MenuManager.h"

void MenuCreator::Bind(engine::ClassBuilder<MenuCreator>& b) {
    b.Field("menusOpen", &MenuCreator::menusOpen).Field("runOnStart", &MenuCreator::runOnStart);
    b.Handler("Listener_Execute", &MenuCreator::Listener_Execute);
}

void MenuCreator::Start() {
    if (runOnStart) Listener_Execute();
}

void MenuCreator::Listener_Execute() {
    engine::Ref<MenuSystem::MenuManager> manager = MenuSystem::MenuManager::Instance();
    // Order counts: the last screen opened ends up as the manager's current one.
    for (const MenuOpen& entry : menusOpen) {
        if (entry.open)
            manager->OpenMenu(entry.menuToOpen, false, {});
        else
            manager->CloseMenu(entry.menuToOpen, false);
    }
}

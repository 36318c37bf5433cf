#include "game/menus/MenuManager.h"
#include "game/menus/PlayScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/menus/HeaderController.h"
#include "game/player/GamePlayCameraHolder.h"

namespace MenuSystem {

void MenuManager::Bind(engine::ClassBuilder<MenuManager>& b) {
    b.Field("menus", &MenuManager::menus)
        .Field("canvas", &MenuManager::canvas)
        .Field("header", &MenuManager::header)
        .Field("UICamera", &MenuManager::UICamera)
        .Event("OnMenuOpen", &MenuManager::OnMenuOpen)
        .Event("OnMenuClose", &MenuManager::OnMenuClose);
    b.Handler("EnableHeader", &MenuManager::SetEnableHeader);
}

engine::Ref<MenuManager> MenuManager::Instance() {
    return engine::SceneInstance<MenuManager>::Get();
}

void MenuManager::Awake() {
    engine::SceneInstance<MenuManager>::Register(*this);
    PlayScreens::Listen(*this);
}

engine::Ref<Menu> MenuManager::Registered(MenuSystem::MenuType menuType) const {
    auto it = InSceneMenus.find(menuType);
    if (it == InSceneMenus.end()) return {};
    engine::Ref<Menu> menu(it->second.Get());
    // A screen already on its way out (a forced close this frame) counts as
    // gone: reopening it would show a screen that vanishes at the end of the
    // frame, leaving none open.
    if (menu && menu->IsPendingDestroy()) return {};
    return menu;
}

int MenuManager::GetMenuIndex(MenuSystem::MenuType menuType) const {
    for (std::size_t i = 0; i < menus.size(); ++i)
        if (menus[i] && menus[i]->MenuType() == menuType) return static_cast<int>(i);
    engine::Log::Error("Menu Type " + engine::EnumName(menuType) + " not found.", this);
    return 0;
}

void MenuManager::OpenMenu(MenuSystem::MenuType menuType, bool forceInstantiate, std::any pram) {
    engine::Ref<Menu> menu = Registered(menuType);
    const Menu* original = nullptr;
    if (!menu || forceInstantiate) {
        // A failed open changes nothing: no screen thrown away, no history moved.
        if (menus.empty()) {
            GetMenuIndex(menuType);  // says so; there is nothing to make a screen from
            return;
        }
        original = menus[static_cast<std::size_t>(GetMenuIndex(menuType))].Get();
        if (!original) {
            engine::Log::Error("The template for Menu Type " + engine::EnumName(menuType) + " is missing.", this);
            return;
        }
    }
    lastMenu = currentMenu;
    if (original) {
        if (menu) menu->DestroyMenu();
        menu = engine::Instantiate(*original, canvas->transform());
        engine::Log::Debug("Instantiated " + engine::EnumName(menuType), menu.Get());
        // Registered now, not when it starts: a screen opened and closed in
        // one frame (an objective done the moment it is set up) must close.
        InSceneMenus[menu->MenuType()] = menu;
    }

    const bool is3D = menu->Is3DMenu();
    canvas->SetRenderMode(is3D ? engine::RenderMode::ScreenSpaceCamera : engine::RenderMode::ScreenSpaceOverlay);
    if (is3D) canvas->SetWorldCamera(UICamera.Get());
    UICamera->gameObject()->SetActive(is3D);
    if (engine::Ref<GamePlayCameraHolder> holder = GamePlayCameraHolder::Instance()) holder->EnableCamera(!is3D);

    menu->pram = std::move(pram);
    menu->OpenMenu();
    // First among the canvas's children, so the header and the toasts draw over it.
    menu->transform()->SetAsFirstSibling();
    currentMenu = menu;
    OnMenuOpen.Invoke(menu.Get());
}

void MenuManager::CloseMenu(MenuSystem::MenuType menuType, bool forceDestroy) {
    engine::Ref<Menu> menu = Registered(menuType);
    if (!menu) {
        engine::Log::Debug("Menu " + engine::EnumName(menuType) + " is not open!", this);
        return;
    }
    OnMenuClose.Invoke(menu.Get());
    if (forceDestroy)
        menu->DestroyMenu();
    else
        menu->CloseMenu();
}

bool MenuManager::IsMenuOpen(MenuSystem::MenuType menuType) const {
    engine::Ref<Menu> menu = Registered(menuType);
    return menu && menu->gameObject()->ActiveSelf();
}

void MenuManager::SetEnableHeader(bool value) {
    header->SetEnableCoinsBtn(value);
    header->SetEnableShopBtn(value);
    header->SetCoinBtnInteractable(value);
}

}  // namespace MenuSystem

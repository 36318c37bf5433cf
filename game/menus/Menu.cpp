#include "game/menus/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/menus/HeaderController.h"
#include "game/menus/MenuManager.h"

namespace MenuSystem {

void Menu::Bind(engine::ClassBuilder<Menu>& b) {
    b.Field("_menuType", &Menu::_menuType)
        .Field("is3DMenu", &Menu::is3DMenu)
        .Field("needLeftBtn", &Menu::needLeftBtn)
        .Field("needCoins", &Menu::needCoins)
        .Field("needIntectableAddCoins", &Menu::needIntectableAddCoins)
        .Field("leftBtnIcon", &Menu::leftBtnIcon)
        .Field("leftBtnText", &Menu::leftBtnText)
        .Event("onLeftBtnClick", &Menu::onLeftBtnClick)
        .Event("onCoinBtnClick", &Menu::onCoinBtnClick);
}

void Menu::Start() {
    engine::Ref<MenuManager> manager = MenuManager::Instance();
    if (!manager) {
        engine::Log::Error("There is no MenuManager to register the " + engine::EnumName(_menuType) + " screen with.",
                           this);
        return;
    }
    auto& registered = manager->InSceneMenus;
    auto it = registered.find(_menuType);
    // A screen pending destruction keeps its entry until it goes; a fresh copy
    // starting meanwhile takes the type over instead of failing.
    // The registry enters a screen it makes itself at once, so it can be
    // closed in the frame it opened.
    if (it != registered.end() && it->second.Get() == this) return;
    if (it != registered.end() && it->second && !it->second->IsPendingDestroy()) {
        // The earlier screen of this type stays the registered one.
        engine::Log::Error("A screen of type " + engine::EnumName(_menuType) + " is already registered.", this);
        return;
    }
    registered[_menuType] = this;
}

void Menu::OnDestroy() {
    engine::Ref<MenuManager> manager = MenuManager::Instance();
    if (!manager) return;
    auto& registered = manager->InSceneMenus;
    auto it = registered.find(_menuType);
    // Only this screen's own entry: a second copy that never registered must
    // not take the live screen of its type with it.
    if (it != registered.end() && it->second.Get() == this) registered.erase(it);
}

void Menu::OpenMenu() {
    gameObject()->SetActive(true);
    if (engine::Ref<MenuManager> manager = MenuManager::Instance()) {
        if (engine::Ref<HeaderController> header = manager->Header()) {
            header->SetOnCoinBtnClick(onCoinBtnClick);
            header->SetOnLeftBtnClick(onLeftBtnClick);
            header->SetEnableCoinsBtn(needCoins);
            header->SetEnableShopBtn(needLeftBtn);
            header->SetCoinBtnInteractable(needIntectableAddCoins);
            header->SetLeftBtnText(leftBtnText);
            if (leftBtnIcon) header->SetLeftBtnSprite(leftBtnIcon);
        }
    }
    _isMenuOpen = true;
    OnMenuOpen();
}

void Menu::CloseMenu() {
    OnMenuClose();
    gameObject()->SetActive(false);
    _isMenuOpen = false;
}

void Menu::DestroyMenu() {
    OnMenuDestroy();
    engine::Object::Destroy(gameObject());
    _isMenuOpen = false;
}

}  // namespace MenuSystem

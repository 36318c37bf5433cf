#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/menus/MenuType.h"

#include <any>
#include <memory>
#include <string>

namespace MenuSystem {

// The base of every screen: the screen's root object carries it. It
// registers with the scene's MenuManager when it starts and leaves the
// registry when it is destroyed (a screen the registry makes itself is
// entered at once, so it can close in the frame it opened). Opening it shows
// its object and hands the shared header bar this screen's settings and its
// own click events, so the header's buttons act for whichever screen is open.
class Menu : public engine::Component {
    ENGINE_COMPONENT(Menu, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Menu>& b);

    MenuSystem::MenuType MenuType() const { return _menuType; }
    bool IsMenuOpen() const { return _isMenuOpen; }
    bool Is3DMenu() const { return is3DMenu; }

    // Called by MenuManager only.
    void OpenMenu();
    void CloseMenu();
    void DestroyMenu();

    MenuSystem::MenuType _menuType = MenuSystem::MenuType::Home;
    bool is3DMenu = false;
    bool needLeftBtn = false;
    bool needCoins = false;
    bool needIntectableAddCoins = false;
    std::shared_ptr<engine::Sprite> leftBtnIcon;  // none keeps the header's icon
    std::string leftBtnText;                      // blank hides the header's label
    std::shared_ptr<engine::ButtonClickedEvent> onLeftBtnClick = std::make_shared<engine::ButtonClickedEvent>();
    std::shared_ptr<engine::ButtonClickedEvent> onCoinBtnClick = std::make_shared<engine::ButtonClickedEvent>();
    // What the last MenuManager::OpenMenu of this screen handed over; empty for none.
    std::any pram;
    bool _isMenuOpen = false;

protected:
    // Screens override these; the base ones do nothing.
    virtual void OnMenuOpen() {}
    virtual void OnMenuClose() {}
    virtual void OnMenuDestroy() {}

    // Registration and its removal; screens that override these call them.
    void Start() override;
    void OnDestroy() override;
};

}  // namespace MenuSystem

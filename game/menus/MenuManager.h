#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuType.h"

#include <any>
#include <map>
#include <vector>

class HeaderController;

namespace MenuSystem {

// The registry of a scene's live screens, one per type. It opens and closes
// screens by type, makes a screen from its template the first time one is
// asked for, switches the canvas and the cameras between flat and 3D
// screens, and remembers the current and the previous screen for back
// navigation.
class MenuManager : public engine::Component {
    ENGINE_COMPONENT(MenuManager, engine::Component)

public:
    static void Bind(engine::ClassBuilder<MenuManager>& b);

    // The scene's registry: the one created last (while it lives, else the
    // first one in the loaded scenes).
    static engine::Ref<MenuManager> Instance();

    // `forceInstantiate` throws a registered screen away and makes a fresh
    // one; `pram` is handed to the screen before its open hook runs.
    void OpenMenu(MenuSystem::MenuType menuType, bool forceInstantiate = false, std::any pram = {});
    void CloseMenu(MenuSystem::MenuType menuType, bool forceDestroy = false);
    // A screen of the type is registered, not on its way out, and its own
    // object is active.
    bool IsMenuOpen(MenuSystem::MenuType menuType) const;
    // The index of the type's template in `menus`; 0, with an error line,
    // when there is none.
    int GetMenuIndex(MenuSystem::MenuType menuType) const;

    engine::Ref<HeaderController> Header() const { return header; }
    engine::Ref<Menu> CurrentMenu() const { return currentMenu; }
    // Shows or hides both header buttons and lets the coins button take
    // clicks or not, all from the one value.
    void SetEnableHeader(bool value);

    void Awake() override;

    std::vector<engine::Ref<Menu>> menus;  // the screen templates
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<HeaderController> header;
    engine::Ref<engine::Camera> UICamera;
    std::map<MenuSystem::MenuType, engine::Ref<Menu>> InSceneMenus;
    engine::BindableEvent<Menu*> OnMenuOpen;
    engine::BindableEvent<Menu*> OnMenuClose;
    engine::Ref<Menu> lastMenu;
    engine::Ref<Menu> currentMenu;

private:
    engine::Ref<Menu> Registered(MenuSystem::MenuType menuType) const;
};

}  // namespace MenuSystem

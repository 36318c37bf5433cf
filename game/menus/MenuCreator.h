#pragma once

#include "engine/core/Component.h"
#include "game/menus/MenuType.h"

#include <vector>

// Opens or closes a configured list of screens when the scene starts (the
// home scene opens Home).
class MenuCreator : public engine::Component {
    ENGINE_COMPONENT(MenuCreator, engine::Component)

public:
    struct MenuOpen {
        MenuSystem::MenuType menuToOpen = MenuSystem::MenuType::Home;
        bool open = true;  // false closes the screen instead

        template <class V>
        void Visit(V& v) {
            v("menuToOpen", menuToOpen);
            v("open", open);
        }
    };

    static void Bind(engine::ClassBuilder<MenuCreator>& b);

    // Walks the list in order through the scene's MenuManager.
    void Listener_Execute();

    std::vector<MenuOpen> menusOpen;
    bool runOnStart = true;

protected:
    void Start() override;
};

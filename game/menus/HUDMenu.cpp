#include "game/menus/HUDMenu.h"

void HUDMenu::Bind(engine::ClassBuilder<HUDMenu>& b) {
    b.Field("timerText", &HUDMenu::timerText).Field("scoreText", &HUDMenu::scoreText)
        .Field("bossHealthBar", &HUDMenu::bossHealthBar)
        .Field("playerHealthBar", &HUDMenu::playerHealthBar);
}

/*
 * Asks the play hub afresh on each call and separates a HUD still to come from one that cannot
 * come.
 */
#include "game/blocks/HudBinding.h"

#include "game/flow/PlayHub.h"

#include <stdexcept>
#include <string>

bool HudBinding::Ready(const engine::Component& who) {
    const PlayHub::Hud hud = PlayHub::AskHud();
    if (!hud.hub)
        throw std::runtime_error(who.GetClass().Name() + ": no GameManager in the scene; the HUD label is not bound");
    return hud.up;
}

#include "game/blocks/HudBinding.h"

#include "game/play/GameManager.h"

#include <stdexcept>
#include <string>

bool HudBinding::Ready(const engine::Component& who) {
    auto hub = GameManager::Instance();
    if (!hub)
        throw std::runtime_error(who.GetClass().Name() + ": no GameManager in the scene; the HUD label is not bound");
    return static_cast<bool>(hub->HudMenu());
}

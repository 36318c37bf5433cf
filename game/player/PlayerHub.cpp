/*
 * Registers the hub as it wakes, after the base class's own Awake, so that Instance() can hand it
 * to the hero's components.
 */
#include "game/player/PlayerHub.h"

#include "engine/core/SceneInstance.h"

void PlayerHub::Bind(engine::ClassBuilder<PlayerHub>& b) {
    b.Field("controllerHud", &PlayerHub::controllerHud)
        .Field("player", &PlayerHub::player)
        .Field("cam", &PlayerHub::cam);
}

engine::Ref<PlayerHub> PlayerHub::Instance() { return engine::SceneInstance<PlayerHub>::Get(); }

void PlayerHub::Awake() {
    PlayHub::Awake();
    engine::SceneInstance<PlayerHub>::Register(*this);
}

// A pure virtual destructor still needs a body, since every derived destructor calls it.
PlayerHub::~PlayerHub() = default;

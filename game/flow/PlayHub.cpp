/*
 * Registers a hub as it awakes and passes HUD questions to the one the scene registry returns.
 */
#include "game/flow/PlayHub.h"

#include "engine/core/SceneInstance.h"

void PlayHub::Bind(engine::ClassBuilder<PlayHub>&) {}

engine::Ref<PlayHub> PlayHub::Instance() { return engine::SceneInstance<PlayHub>::Get(); }

PlayHub::Hud PlayHub::AskHud() {
    engine::Ref<PlayHub> hub = Instance();
    return hub ? hub->HudState() : Hud{};
}

void PlayHub::Awake() { engine::SceneInstance<PlayHub>::Register(*this); }

PlayHub::~PlayHub() = default;

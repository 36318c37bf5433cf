#include "game/player/GamePlayCameraHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
engine::Ref<GamePlayCameraHolder> g_instance;
}

void GamePlayCameraHolder::Bind(engine::ClassBuilder<GamePlayCameraHolder>& b) {
    b.Field("gamePlayCamera", &GamePlayCameraHolder::gamePlayCamera);
    b.Handler("EnableCamera", &GamePlayCameraHolder::EnableCamera);
}

void GamePlayCameraHolder::Awake() {
    g_instance = this;
}

engine::Ref<GamePlayCameraHolder> GamePlayCameraHolder::Instance() {
    if (!g_instance) g_instance = engine::FindFirstObjectOfType<GamePlayCameraHolder>();
    return g_instance;
}

void GamePlayCameraHolder::EnableCamera(bool enable) {
    gamePlayCamera->gameObject()->SetActive(enable);
}

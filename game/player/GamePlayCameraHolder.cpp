/*
 * Registers the holder as the scene's instance on awake, which Instance() then looks up, and
 * switches the held camera's object on or off, by direct call or through the bound EnableCamera
 * handler.
 */
#include "game/player/GamePlayCameraHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/World.h"

void GamePlayCameraHolder::Bind(engine::ClassBuilder<GamePlayCameraHolder>& b) {
    b.Field("gamePlayCamera", &GamePlayCameraHolder::gamePlayCamera);
    b.Handler("EnableCamera", &GamePlayCameraHolder::EnableCamera);
}

void GamePlayCameraHolder::Awake() {
    engine::SceneInstance<GamePlayCameraHolder>::Register(*this);
}

engine::Ref<GamePlayCameraHolder> GamePlayCameraHolder::Instance() {
    return engine::SceneInstance<GamePlayCameraHolder>::Get();
}

void GamePlayCameraHolder::EnableCamera(bool enable) {
    gamePlayCamera->gameObject()->SetActive(enable);
}

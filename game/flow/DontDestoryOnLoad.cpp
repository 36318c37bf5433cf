/*
 * Hands the owning object to the engine's keep-alive call on awaking.
 */
#include "game/flow/DontDestoryOnLoad.h"

#include "engine/core/World.h"

void DontDestoryOnLoad::Awake() { engine::DontDestroyOnLoad(gameObject()); }

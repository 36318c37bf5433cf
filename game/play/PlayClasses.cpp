/*
 * Adds GameManager to the engine's class registry in one call.
 */
#include "game/play/PlayClasses.h"

#include "engine/core/Reflection.h"
#include "game/play/GameManager.h"

void RegisterPlayClasses() { engine::ClassRegistry::Register<GameManager>(); }

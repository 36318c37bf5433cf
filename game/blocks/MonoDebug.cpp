/*
 * Both hooks only log, so the component keeps no state and leaves its object unchanged.
 */
#include "game/blocks/MonoDebug.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void MonoDebug::OnEnable() {
    engine::Log::Debug("MonoDebug OnEnable", gameObject());
}

void MonoDebug::OnDisable() {
    engine::Log::Debug("MonoDebug OnDisable", gameObject());
}

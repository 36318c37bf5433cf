#pragma once

#include "engine/core/EnumNames.h"

// What an enemy is doing: walking its own route, heading for a detected
// target, or driven away by a repelling zone (when it cannot catch).
enum class EnemyState : int { Patrol = 0, Chase = 1, Feared = 2 };

ENGINE_ENUM_NAMES(EnemyState, {EnemyState::Patrol, "Patrol"}, {EnemyState::Chase, "Chase"},
                  {EnemyState::Feared, "Feared"})

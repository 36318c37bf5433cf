#pragma once

// The content error lives with the JSON readers in engine/core.
#include "engine/core/ContentError.h"

#include "game/story/GameEnding.h"

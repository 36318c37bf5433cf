#include "game/story/PathDrawer.h"

#include "game/story/ObjectivesManager.h"

void ObjectivesManager::StartObjectives() {}

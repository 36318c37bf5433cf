#include "game/story/StoryClasses.h"

#include "engine/core/Reflection.h"
#include "game/story/GameEnding.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/PathDrawer.h"

void RegisterStoryClasses() {
    engine::ClassRegistry::Register<ObjectivesManager>();
    engine::ClassRegistry::Register<PathDrawer>();
    engine::ClassRegistry::Register<GameEnding>();
}

#include "game/story/GameOverCreator.h"

#include "game/story/StoryHub.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"

void GameOverCreator::Bind(engine::ClassBuilder<GameOverCreator>& b) {
    b.Handler("Listener_GameOver", &GameOverCreator::Listener_GameOver);
}

void GameOverCreator::Listener_GameOver() {
    // Without a hub, objectives or a running objective there is nothing to fail.
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    ::ObjectivesManager* objectives = hub ? hub->ObjectivesManager().Get() : nullptr;
    if (Objective* objective = objectives ? objectives->CurrentObjectiveGO().Get() : nullptr)
        objective->Listener_ObjectiveFailed();
}

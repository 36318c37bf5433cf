#pragma once

#include "engine/core/Ref.h"
#include "game/player/PlayerHub.h"
#include "game/story/GameEnding.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/PathDrawer.h"

// The part of the play scene's hub that the story and the screens read: the
// hero's part, the path drawer, the objectives and the end-of-play handler.
class StoryHub : public PlayerHub {
    ENGINE_COMPONENT(StoryHub, PlayerHub)

public:
    static void Bind(engine::ClassBuilder<StoryHub>& b);
    // Only the hub itself (GameManager) is placed in a scene.
    ~StoryHub() override = 0;

    // As PlayerHub::Instance(), for this part.
    static engine::Ref<StoryHub> Instance();

    engine::Ref<::PathDrawer> PathDrawer() const { return pathDrawer; }
    engine::Ref<::ObjectivesManager> ObjectivesManager() const { return objectivesManager; }
    engine::Ref<::GameEnding> GameEnding() const { return gameEnding; }
    void SetGameEnding(engine::Ref<::GameEnding> value) { gameEnding = std::move(value); }

    engine::Ref<::PathDrawer> pathDrawer;
    engine::Ref<::ObjectivesManager> objectivesManager;
    engine::Ref<::GameEnding> gameEnding;

protected:
    void Awake() override;
};

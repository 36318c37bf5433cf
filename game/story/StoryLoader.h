#pragma once

#include "engine/core/Component.h"

// The story operations a scene binds to events (a chapter's "all objectives
// done": complete first, then load the next).
class StoryLoader : public engine::Component {
    ENGINE_COMPONENT(StoryLoader, engine::Component)

public:
    static void Bind(engine::ClassBuilder<StoryLoader>& b);

    void Listener_LoadCurrentStory();
    void Listener_CompleteCurrentStory();
    // Back to the home scene as every screen goes there (1 s each side, fade,
    // time scale 1 at the end): what the chapters bind "all completed" to.
    void Listener_LoadHome();
};

/*
 * Connects the story part of the hub to the engine: three references and one handler are exposed
 * by name, and the instance is published when it awakes.
 */
#include "game/story/StoryHub.h"

#include "engine/core/SceneInstance.h"
#include "engine/core/Serial.h"

void StoryHub::Bind(engine::ClassBuilder<StoryHub>& b) {
    b.Field("pathDrawer", &StoryHub::pathDrawer)
        .Field("objectivesManager", &StoryHub::objectivesManager)
        .Field("gameEnding", &StoryHub::gameEnding)
        .HandlerFn("SetGameEnding", engine::ValueKind::Object, [](StoryHub& self, const engine::Value& arg) {
            // The argument arrives as a generic Value and is converted to a typed reference first.
            // The leading :: is needed because StoryHub has a method called GameEnding that hides
            // the class name here.
            self.SetGameEnding(engine::FromValue<engine::Ref<::GameEnding>>(arg));
        });
}

engine::Ref<StoryHub> StoryHub::Instance() { return engine::SceneInstance<StoryHub>::Get(); }

void StoryHub::Awake() {
    // The base part wakes first, so PlayerHub's own setup has run by the time this hub is
    // registered for Instance().
    PlayerHub::Awake();
    engine::SceneInstance<StoryHub>::Register(*this);
}

// The destructor is pure virtual, yet every derived destructor still calls it, so it needs this
// body to link.
StoryHub::~StoryHub() = default;

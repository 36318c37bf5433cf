/*
 * Reaches the event set held in the running world's slots; Find copes with a missing world.
 */
#include "game/flow/PlayEvents.h"

#include "engine/core/World.h"

PlayEvents& PlayEvents::Current() { return engine::World::Require().Slots().Get<PlayEvents>(); }

PlayEvents* PlayEvents::Find() {
    engine::World* w = engine::World::Current();
    return w ? &w->Slots().Get<PlayEvents>() : nullptr;
}

bool PlayEvents::RequestToast(const std::string& message) {
    PlayEvents* events = Find();
    if (!events || events->toastRequested.Count() == 0) return false;
    events->toastRequested.Raise(message);
    return true;
}

void PlayEvents::EndMiniGame(const MiniGameEnded& ended) {
    // Stored before the raise, so a handler reading lastMiniGame already finds this end; the
    // handlers' own argument keeps its reporter.
    lastMiniGame = ended;
    lastMiniGame->reporter = nullptr;
    miniGameEnded.Raise(ended);
}

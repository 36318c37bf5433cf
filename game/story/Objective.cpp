/*
 * Keeps an objective's progress as two stored flags and announces completion and failure. A
 * completion comes in through CompleteLevel or SetIsCompleted, is written to the preference store
 * and then raised to the listeners; a failure writes nothing and goes out through PlayEvents.
 * Template and live copy carry the same title, so a flag written through one is read through the
 * other.
 */
#include "game/story/Objective.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/TextUtility.h"
#include "game/flow/PlayEvents.h"

void Objective::Bind(engine::ClassBuilder<Objective>& b) {
    b.Field("title", &Objective::title)
        .Field("description", &Objective::description)
        .Field("icon", &Objective::icon)
        .Field("needViewPathBtn", &Objective::needViewPathBtn)
        .Field("startLocation", &Objective::startLocation)
        .Field("applyStartRotation", &Objective::applyStartRotation)
        .Field("highlightIdentifiers", &Objective::highlightIdentifiers)
        .Field("needFireTorch", &Objective::needFireTorch)
        .Field("needLightTorch", &Objective::needLightTorch)
        .Field("needSucker", &Objective::needSucker)
        .Field("enablePathDrawerByDefault", &Objective::enablePathDrawerByDefault)
        .Field("isMiniGame", &Objective::isMiniGame)
        .Field("miniGameIndex", &Objective::miniGameIndex)
        .Field("leaderboardIndex", &Objective::leaderboardIndex)
        .Field("maxScoreKey", &Objective::maxScoreKey)
        .Event("OnObjectiveCompleted", &Objective::OnObjectiveCompleted);
    b.Handler("CompleteLevel", &Objective::CompleteLevel);
    b.Handler("Listener_ObjectiveFailed", &Objective::Listener_ObjectiveFailed);
    b.Handler("SetIsCompleted", &Objective::SetIsCompleted);
}

namespace {
// A flag reads true only when exactly 1 is stored.
bool ReadFlag(const std::string& key) { return engine::PlayerPrefs::GetInt(key, 0) == 1; }
}  // namespace

bool Objective::IsCompleted() const { return ReadFlag(title); }

// The flag is stored and markedCompleted_ set before the event goes out, so a listener that asks
// for either already gets the finished state. Writing false clears the stored flag only:
// markedCompleted_ stays as it was and no event is raised.
void Objective::SetIsCompleted(bool value) {
    engine::PlayerPrefs::SetInt(title, value ? 1 : 0);
    if (!value) return;
    markedCompleted_ = true;
    engine::Log::Warning(std::string("IsCompleted ") + (IsCompleted() ? "True" : "False") + ", gameObject " +
                             gameObject()->Name(),
                         gameObject());
    OnObjectiveCompleted.Invoke(this);
}

// For the title "Escape" this reads the key "Escape_checkpoint", while completion sits under
// "Escape", so the two flags change independently.
bool Objective::HasEnableCheckPoint() const { return ReadFlag(title + kCheckPointSuffix); }

void Objective::SetHasEnableCheckPoint(bool value) {
    engine::PlayerPrefs::SetInt(title + kCheckPointSuffix, value ? 1 : 0);
}

void Objective::CompleteLevel() { SetIsCompleted(true); }

void Objective::Listener_ObjectiveFailed() {
    // The end-of-play handler hears the failure as a catch: it ends a running
    // mini-game with its results and a story objective on the failed screen.
    PlayEvents& events = PlayEvents::Current();
    // Raising an event that has no listeners would leave play running without a trace, so that
    // case is logged instead.
    if (events.playerCaught.Count() == 0) {
        engine::Log::Error("Objective: no end-of-play handler in the scene; the failure of \"" + title +
                               "\" ends nothing",
                           this);
        return;
    }
    events.playerCaught.Raise();
}

void Objective::ToUpper() {
    title = engine::ToUpperInvariant(title);
    description = engine::ToUpperInvariant(description);
}

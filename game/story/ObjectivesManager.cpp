/*
 * Runs the objectives one at a time: the list holds the templates in playing order, and a live
 * copy of one of them is played. StartObjectives and StartFromCheckPoint choose a template from
 * the stored flags; SetUpObjective makes the copy, announces it, prepares the hero and listens for
 * the copy's completion. FinishObjective then freezes the hero, destroys the copy and raises
 * objectiveCompleted, leaving the next move to whoever hears it. Because a copy shares its
 * template's title, its completion is what moves IncompleteObjectiveIndex on.
 */
#include "game/story/ObjectivesManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/OutlineEffect.h"
#include "game/story/StoryHub.h"
#include "game/flow/PlayEvents.h"
#include "game/player/PlayerInventory.h"
#include "game/story/ObjectiveNextTarget.h"
#include "game/story/SceneObjectsReferenceManager.h"

#include <type_traits>
#include <unordered_map>

void ObjectivesManager::Bind(engine::ClassBuilder<ObjectivesManager>& b) {
    b.Field("objectives", &ObjectivesManager::objectives)
        .Event("onAllObjectivesCompleted", &ObjectivesManager::onAllObjectivesCompleted)
        .Field("currentObjectiveGO", &ObjectivesManager::currentObjectiveGO)
        .Field("storyName", &ObjectivesManager::storyName)
        .Field("environment", &ObjectivesManager::environment)
        .Field("targetIndicator", &ObjectivesManager::targetIndicator);
    b.Handler("StartObjectives", &ObjectivesManager::StartObjectives);
    b.Handler("StartFromCheckPoint", &ObjectivesManager::StartFromCheckPoint);
    b.Handler("Listener_ResetObjectives", &ObjectivesManager::Listener_ResetObjectives);
}

namespace {

// The object of an inventory item, whether the item is held as an object or
// as one of its components.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& item) {
    // The branch is chosen at compile time, so gameObject() is not asked of an item that is itself
    // held as a GameObject.
    if constexpr (std::is_same_v<T, engine::GameObject>) return item.Get();
    else return item ? item->gameObject() : nullptr;
}

void SetActiveIfThere(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Stops at the first bad entry, so error describes one problem at a time and is left untouched on
// success. Titles "A", "B", "A" fail at index 2, with a message that points back to index 0.
bool ObjectivesManager::Validate(std::string& error) const {
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < objectives.size(); ++i) {
        const std::string at = "\"objectives\"[" + std::to_string(i) + "]";
        const Objective* o = objectives[i].Get();
        if (!o) {
            error = at + " is none";
            return false;
        }
        if (o->title.empty()) {
            error = at + " (\"" + o->gameObject()->Name() + "\") has an empty title";
            return false;
        }
        // When the title is already known, emplace keeps the old entry, so it->second is the index
        // of the earlier holder.
        auto [it, fresh] = seen.emplace(o->title, i);
        if (!fresh) {
            error = at + " repeats the title \"" + o->title + "\" of \"objectives\"[" + std::to_string(it->second) +
                    "]; titles are the objectives' progress keys";
            return false;
        }
    }
    return true;
}

bool ObjectivesManager::WasDied() { return engine::PlayerPrefs::GetInt(kWasDiedKey, 0) == 1; }

void ObjectivesManager::SetWasDied(bool value) { engine::PlayerPrefs::SetInt(kWasDiedKey, value ? 1 : 0); }

// The list size doubles as "nothing left": with three objectives, the first two completed, the
// result is 2; with all three completed it is 3, which is no valid index. Callers must check
// before indexing.
int ObjectivesManager::IncompleteObjectiveIndex() const {
    for (std::size_t i = 0; i < objectives.size(); ++i) {
        // An entry gone at run time has nothing left to play.
        if (objectives[i] && !objectives[i]->IsCompleted()) return static_cast<int>(i);
    }
    return static_cast<int>(objectives.size());
}

// Gives the template, not a copy. The empty reference returned when all are completed is what
// sends SetUpObjective into its all-completed branch.
engine::Ref<Objective> ObjectivesManager::IncompleteObjective() const {
    const int i = IncompleteObjectiveIndex();
    return i < static_cast<int>(objectives.size()) ? objectives[static_cast<std::size_t>(i)] : engine::Ref<Objective>{};
}

// The entry just before the first incomplete one: index 2 gives entry 1. The result is none at
// both ends, when the first objective is still open and when no objective is.
engine::Ref<Objective> ObjectivesManager::LastCompletedObjective() const {
    const int i = IncompleteObjectiveIndex();
    if (i >= 1 && i < static_cast<int>(objectives.size())) return objectives[static_cast<std::size_t>(i - 1)];
    return {};
}

// Searches from the back, so with check-points stored for entries 0 and 2 the result is 2. The
// loop tests i before lowering it, which keeps the unsigned index from wrapping below 0. Without
// any check-point the result is also 0, so play restarts at the first objective.
int ObjectivesManager::LastCheckPointObjectiveIndex() const {
    for (std::size_t i = objectives.size(); i-- > 0;)
        if (objectives[i] && objectives[i]->HasEnableCheckPoint()) return static_cast<int>(i);
    return 0;
}

engine::Ref<Objective> ObjectivesManager::LastCheckPointObjective() const {
    // The index is 0 even for an empty list, so this guard must come before the access.
    if (objectives.empty()) return {};
    return objectives[static_cast<std::size_t>(LastCheckPointObjectiveIndex())];
}

void ObjectivesManager::StartObjectives() {
    if (!WasDied()) {
        SetUpObjective(IncompleteObjective());
        return;
    }
    // Resume after a death: at the last check-point, with everything before
    // it counted as done and everything from it on to be played again.
    SetUpObjective(LastCheckPointObjective());
    const int k = LastCheckPointObjectiveIndex();
    // With four objectives and k = 2, entries 3 and 2 are cleared and entries 1 and 0 are marked
    // completed. The templates are written here; this manager listens to the live copy only, so
    // marking them does not reach FinishObjective.
    for (std::size_t i = objectives.size(); i-- > 0;)
        if (objectives[i]) objectives[i]->SetIsCompleted(static_cast<int>(i) < k);
    // Clears the request to resume, so the next StartObjectives goes by the first incomplete
    // objective again unless the flag has been set anew.
    SetWasDied(false);
}

// Changes neither the completion flags nor the died flag, unlike the resume in StartObjectives.
void ObjectivesManager::StartFromCheckPoint() { SetUpObjective(LastCheckPointObjective()); }

// Clears the stored progress only: a copy that is already running goes on, and the died flag keeps
// its value.
void ObjectivesManager::Listener_ResetObjectives() {
    for (const engine::Ref<Objective>& o : objectives) {
        if (!o) continue;
        o->SetIsCompleted(false);
        o->SetHasEnableCheckPoint(false);
    }
}

void ObjectivesManager::FreezePlayer(bool freeze) {
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    engine::GameObject* player = hub ? hub->Player().Get() : nullptr;
    if (!player) {
        engine::Log::Error(std::string("ObjectivesManager: no player to ") + (freeze ? "freeze" : "unfreeze"), this);
        return;
    }
    // The body and the collider are switched together: with only the collider off, a body still
    // moved by physics could fall through the floor.
    if (auto* body = player->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(freeze);
    if (auto* collider = player->GetComponent<engine::Collider>()) collider->SetEnabled(!freeze);
}

// Removes a running copy without finishing it: no objectiveCompleted goes out and the hero is not
// frozen. A copy already waiting for destruction is skipped, so its clean-up is not done twice.
void ObjectivesManager::TearDownRunningCopy() {
    Objective* running = currentObjectiveGO.Get();
    if (!running || running->IsPendingDestroy()) return;
    running->OnObjectiveCompleted.RemoveListener(this, &ObjectivesManager::OnObjectiveCompleted);
    SetUpIdentifiers(*running, false);
    engine::Object::Destroy(running->gameObject());
}

// Takes a template; an empty reference means that no objective is left, and
// onAllObjectivesCompleted is raised instead.
void ObjectivesManager::SetUpObjective(engine::Ref<Objective> objective) {
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    PlayEvents& events = PlayEvents::Current();
    if (objective) {
        // Only one copy runs at a time: one left from an earlier set-up (a
        // start from the check-point while playing) goes first.
        TearDownRunningCopy();
        // Covers completions that arrive before the set-up is over. One raised inside Instantiate
        // comes before the listener is added and is noticed only through MarkedCompleted at the
        // end; one raised after that reaches OnObjectiveCompleted, which holds it back while this
        // is true.
        settingUp_ = true;
        if (!hub) engine::Log::Error("ObjectivesManager: no GameManager in the scene; the hero is not set up", this);

        // Undoes the freeze that FinishObjective left on the hero after the previous objective.
        FreezePlayer(false);
        if (hub && hub->PathDrawer()) hub->PathDrawer()->gameObject()->SetActive(objective->EnablePathDrawerByDefault());

        // The copy's own enable callbacks run inside this call.
        currentObjectiveGO = gameObject()->GetWorld()->Instantiate(*objective.Get());
        engine::Ref<Objective> copy = currentObjectiveGO;

        // The screens open the HUD on the copy.
        if (!events.HasScreens())
            engine::Log::Error("ObjectivesManager: no MenuManager in the scene; the HUD is not opened", this);
        if (copy) events.objectiveStarted.Raise(*copy);
        if (hub && hub->ControllerHud()) hub->ControllerHud()->gameObject()->SetActive(true);
        if (copy) copy->OnObjectiveCompleted.AddListener(this, &ObjectivesManager::OnObjectiveCompleted);

        engine::GameObject* player = hub ? hub->Player().Get() : nullptr;
        // Runs after the copy's enable callbacks, so a start location here wins over an
        // overrideStartPos applied by an ObjectiveNextTarget that was enabled with the copy.
        if (player && copy && copy->StartLocation()) {
            engine::Transform* start = copy->StartLocation().Get();
            player->transform()->SetPosition(start->Position());
            if (copy->ApplyStartRotation()) player->transform()->SetRotation(start->Rotation());
        }
        if (player && copy) {
            if (auto* inventory = player->GetComponent<PlayerInventory>()) {
                // Each item is switched either on or off, so one held for the previous objective
                // does not stay in the hero's hands.
                SetActiveIfThere(ObjectOf(inventory->LightTorch()), copy->NeedLightTorch());
                SetActiveIfThere(ObjectOf(inventory->FireTorch()), copy->NeedFireTorch());
                SetActiveIfThere(ObjectOf(inventory->Sucker()), copy->NeedSucker());
            } else {
                engine::Log::Error("ObjectivesManager: the player has no PlayerInventory; its items stay as they are",
                                   this);
            }
        }
        if (copy) SetUpIdentifiers(*copy, true);
        if (hub && hub->GameEnding()) hub->GameEnding()->ResetVars();
        settingUp_ = false;
    } else {
        engine::Log::Debug("CurrentObjective " + std::to_string(IncompleteObjectiveIndex()), this);
        onAllObjectivesCompleted.Invoke();
    }

    // Both health bars start hidden; whatever fights shows its own.
    events.healthChanged.Raise(PlayEvents::Health{0, 0, PlayEvents::Health::Show::Hide});
    events.bossHealthChanged.Raise(PlayEvents::Health{0, 0, PlayEvents::Health::Show::Hide});

    // A copy that was completed while it was being set up (by its own enable
    // callbacks, or by anything the set-up set off) finishes now that the HUD
    // is open, so the finish closes it again.
    if (objective && currentObjectiveGO && currentObjectiveGO->MarkedCompleted() &&
        !currentObjectiveGO->IsPendingDestroy())
        FinishObjective(currentObjectiveGO.Get());
}

void ObjectivesManager::OnObjectiveCompleted(Objective* objective) {
    // A null objective is ignored; FinishObjective dereferences its argument without a check of
    // its own.
    if (!objective) return;
    // Inside a set-up the finish waits for the set-up's end (above).
    if (settingUp_ && objective == currentObjectiveGO.Get()) return;
    FinishObjective(objective);
}

void ObjectivesManager::FinishObjective(Objective* objective) {
    FreezePlayer(true);
    SetUpIdentifiers(*objective, false);
    // Without the listener, marking the copy completed again before it is gone cannot run the
    // finish a second time.
    objective->OnObjectiveCompleted.RemoveListener(this, &ObjectivesManager::OnObjectiveCompleted);
    // The completed copy's own object: whatever copy the manager holds now.
    engine::Object::Destroy(objective->gameObject());

    engine::Ref<StoryHub> hub = StoryHub::Instance();
    if (hub && hub->ControllerHud()) hub->ControllerHud()->gameObject()->SetActive(false);

    // The screens decide what follows: the complete screen, unless the
    // failed screen stands.
    PlayEvents& events = PlayEvents::Current();
    if (!events.HasScreens())
        engine::Log::Error("ObjectivesManager: no MenuManager in the scene; no screen follows the objective", this);
    // Raised last, since a handler receives the manager and can start the next objective from
    // inside this call. If the freeze or the HUD switch came later, they would undo that new
    // set-up. The objective is passed after Destroy, so it must stay readable until the handlers
    // return.
    events.objectiveCompleted.Raise(*objective, *this);
}

void ObjectivesManager::SetUpIdentifiers(const Objective& objective, bool enable) {
    const std::vector<std::string>& identifiers = objective.HighlightIdentifiers();
    // An objective without highlights returns before the lookup, so it needs no reference manager
    // in the scene.
    if (identifiers.empty()) return;
    engine::Ref<SceneObjectsReferenceManager> references = SceneObjectsReferenceManager::Instance();
    if (!references) {
        engine::Log::Error("ObjectivesManager: no SceneObjectsReferenceManager in the scene; the " +
                               std::to_string(identifiers.size()) + " highlight(s) of \"" + objective.Title() +
                               "\" are not switched " + (enable ? "on" : "off"),
                           this);
        return;
    }
    // Find gives null for a name it does not know, and SetUpHighlight skips null, so one unknown
    // identifier does not stop the rest.
    for (const std::string& identifier : identifiers) SetUpHighlight(references->Find(identifier), enable);
}

void ObjectivesManager::SetUpHighlight(engine::GameObject* object, bool highlight) {
    if (!object) return;
    // Objects without an OutlineEffect are passed over silently; none is added to them.
    if (auto* outline = object->GetComponent<engine::OutlineEffect>()) outline->SetHighlighted(highlight);
}

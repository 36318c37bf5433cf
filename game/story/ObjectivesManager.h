#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/story/Objective.h"

#include <string>
#include <vector>

class ObjectiveNextTarget;

// Runs a play scene's objectives in order, one at a time: it makes a live
// copy of the current objective's template, opens the HUD, frees, places and
// equips the hero, lights the objective's scene objects up and waits for the
// copy to report completion; then it freezes the hero, removes the copy and
// opens the objective-complete screen. With none left it raises
// onAllObjectivesCompleted. After the hero was caught, the next start resumes
// at the last check-pointed objective.
class ObjectivesManager : public engine::Component {
    ENGINE_COMPONENT(ObjectivesManager, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ObjectivesManager>& b);

    static constexpr const char* kWasDiedKey = "WasDied";

    // Sets up the first objective not yet completed (or resumes after a death).
    void StartObjectives();
    void StartFromCheckPoint();
    // Clears the completion and check-point flags of every objective.
    void Listener_ResetObjectives();

    // The first template not completed; none when all are.
    engine::Ref<Objective> IncompleteObjective() const;
    // The template just before the first incomplete one; none when that is
    // the first or when all are completed.
    engine::Ref<Objective> LastCompletedObjective() const;
    engine::Ref<engine::Transform> TargetIndicator() const { return targetIndicator; }
    engine::Ref<Objective> CurrentObjectiveGO() const { return currentObjectiveGO; }
    static bool WasDied();
    static void SetWasDied(bool value);

    // The next-target step that last moved and showed the target marker: only
    // that one hides it again when it is switched off.
    engine::Ref<ObjectiveNextTarget> targetPlacer;

    std::vector<engine::Ref<Objective>> objectives;
    engine::BindableEvent<> onAllObjectivesCompleted;
    engine::Ref<Objective> currentObjectiveGO;
    std::string storyName;
    std::string environment;
    engine::Ref<engine::Transform> targetIndicator;

    // Every entry set, every title given and none twice: titles are the
    // objectives' progress keys.
    bool Validate(std::string& error) const override;

private:
    int IncompleteObjectiveIndex() const;
    int LastCheckPointObjectiveIndex() const;
    engine::Ref<Objective> LastCheckPointObjective() const;

    void SetUpObjective(engine::Ref<Objective> objective);
    void OnObjectiveCompleted(Objective* objective);
    // The completion work proper; the listener defers it during a set-up.
    void FinishObjective(Objective* objective);
    // Removes a copy still running from an earlier set-up.
    void TearDownRunningCopy();
    void SetUpIdentifiers(const Objective& objective, bool enable);
    static void SetUpHighlight(engine::GameObject* object, bool highlight);
    void FreezePlayer(bool freeze);

    bool settingUp_ = false;
    engine::Ref<Objective> finishedDuringSetUp_;
};

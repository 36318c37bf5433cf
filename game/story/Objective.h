#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

// One objective of a play scene: its HUD texts, where the hero starts, what
// the hero holds and which scene objects light up while it runs. The scene
// holds it as a template; the objectives manager runs a live copy.
//
// Its progress lives in the preference store under keys made from the title,
// which are shared by the whole game: the title is never changed at run time.
class Objective : public engine::Component {
    ENGINE_COMPONENT(Objective, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Objective>& b);

    static constexpr const char* kCheckPointSuffix = "_checkpoint";

    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    const std::shared_ptr<engine::Sprite>& Icon() const { return icon; }
    engine::Ref<engine::Transform> StartLocation() const { return startLocation; }
    const std::vector<std::string>& HighlightIdentifiers() const { return highlightIdentifiers; }
    bool NeedFireTorch() const { return needFireTorch; }
    bool NeedLightTorch() const { return needLightTorch; }
    bool EnablePathDrawerByDefault() const { return enablePathDrawerByDefault; }
    bool NeedViewPathBtn() const { return needViewPathBtn; }
    bool NeedSucker() const { return needSucker; }
    bool IsMiniGame() const { return isMiniGame; }
    bool ApplyStartRotation() const { return applyStartRotation; }

    // The stored completion flag (key: the bare title). Setting it true logs
    // a warning and raises OnObjectiveCompleted.
    bool IsCompleted() const;
    void SetIsCompleted(bool value);
    // The stored check-point flag (key: the title and "_checkpoint").
    bool HasEnableCheckPoint() const;
    void SetHasEnableCheckPoint(bool value);
    // Whether this very object was marked completed since it was made (a
    // copy starts with this clear, whatever the store says).
    bool MarkedCompleted() const { return markedCompleted_; }

    void CompleteLevel();
    // Ends play for this objective: the failure goes out as a catch.
    void Listener_ObjectiveFailed();

    std::string title;
    std::string description;
    std::shared_ptr<engine::Sprite> icon;
    bool needViewPathBtn = true;
    engine::Ref<engine::Transform> startLocation;
    bool applyStartRotation = false;
    std::vector<std::string> highlightIdentifiers;
    bool needFireTorch = false;
    bool needLightTorch = false;
    bool needSucker = false;
    bool enablePathDrawerByDefault = false;
    bool isMiniGame = false;
    int miniGameIndex = 0;
    int leaderboardIndex = 0;
    std::string maxScoreKey;
    engine::BindableEvent<Objective*> OnObjectiveCompleted;

private:
    // Would move the objective's preference keys; nothing calls it in play.
    void ToUpper();

    bool markedCompleted_ = false;
};

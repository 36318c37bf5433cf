#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/enemies/Throwable.h"

// The bounce-capture thrower: throw animations at fixed intervals in bursts,
// one pooled item launched at each animation's throwing moment, a catch or a
// lost life counted as each item ends, and, once the whole burst has ended, a
// delay growing with the player's distance before onBurstComplete. Once play
// has ended (the hero caught, the mini-game's results up) it throws no more.
class ObjectThrower : public engine::Component {
    ENGINE_COMPONENT(ObjectThrower, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ObjectThrower>& b);

    // Starts a burst of `value` throws.
    void SetMaxThrows(int value);
    int MaxThrows() const { return maxThrows; }
    int CrrThrows() const { return crrThrows; }

    // The animation's throwing moment.
    void A_M_Throw();

    float delayDivider = 4.0f;
    float burstDelay = 8.0f;  // seconds
    int maxThrows = 0;
    float throwWait = 0.0f;  // seconds between throw animations
    std::vector<engine::Ref<Throwable>> throwablesPool;
    std::vector<engine::Ref<Throwable>> bombsPool;
    engine::Ref<engine::Transform> destination;
    engine::Ref<engine::Animator> animator;
    float crrTime = 0.0f;
    int crrThrows = 0;
    glm::vec3 initialDirection{0.0f, 0.0f, 0.0f};
    float initialForce = 0.0f;
    glm::vec3 bounceDirection{-3.0f, 7.0f, 0.0f};
    float bounceForce = 1.0f;
    engine::Ref<engine::Transform> throwAbleParent;
    engine::BindableEvent<> onDestinationReached;
    engine::BindableEvent<> onDeductLife;
    engine::Event<> onBurstComplete;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void TriggerThrowAnimation();
    void Throw();
    Throwable* GetThrowable(std::vector<engine::Ref<Throwable>>& throwables);
    void DestinationReached();
    void DeductLife();
    void CheckForAllDisabled();
    engine::Routine ExecuteAfterTime(float time);
    static bool AnyActive(const std::vector<engine::Ref<Throwable>>& pool);
    // The scene's end-of-play handler has ended play.
    bool PlayEnded() const { return playEnded_; }
    // The play ended (caught, or the mini-game is over) and no objective has started since.
    bool playEnded_ = false;

    int launches = 0;  // throwing moments handled in this burst (launched or skipped)
    engine::RoutineHandle executeAfterTime;
    engine::Ref<engine::Transform> playerTransform;
};

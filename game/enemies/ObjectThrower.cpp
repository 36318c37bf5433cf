/*
 * Runs bursts of throws with two counters: Update starts animations and raises crrThrows, and
 * A_M_Throw answers each one with a launch and raises launches. Every thrown item reports back
 * through one of two callbacks when it ends. Once both counters have reached maxThrows and no
 * pooled item is active, a wait begins that zeroes the counters and raises onBurstComplete. The
 * flag set by the play events stops new animations, launches and the end of that wait.
 */
#include "game/enemies/ObjectThrower.h"

#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/PlayEvents.h"
#include "game/player/PlayerHub.h"

void ObjectThrower::Bind(engine::ClassBuilder<ObjectThrower>& b) {
    b.Field("delayDivider", &ObjectThrower::delayDivider)
        .Field("burstDelay", &ObjectThrower::burstDelay)
        .Field("maxThrows", &ObjectThrower::maxThrows)
        .Field("throwWait", &ObjectThrower::throwWait)
        .Field("throwablesPool", &ObjectThrower::throwablesPool)
        .Field("bombsPool", &ObjectThrower::bombsPool)
        .Field("destination", &ObjectThrower::destination)
        .Field("animator", &ObjectThrower::animator)
        .Field("crrTime", &ObjectThrower::crrTime)
        .Field("crrThrows", &ObjectThrower::crrThrows)
        .Field("initialDirection", &ObjectThrower::initialDirection)
        .Field("initialForce", &ObjectThrower::initialForce)
        .Field("bounceDirection", &ObjectThrower::bounceDirection)
        .Field("bounceForce", &ObjectThrower::bounceForce)
        .Field("throwAbleParent", &ObjectThrower::throwAbleParent)
        .Event("onDestinationReached", &ObjectThrower::onDestinationReached)
        .Event("onDeductLife", &ObjectThrower::onDeductLife)
        .Handler("SetMaxThrows", &ObjectThrower::SetMaxThrows)
        .Handler("A_M_Throw", &ObjectThrower::A_M_Throw);
}

void ObjectThrower::Awake() {
    // Nothing is thrown behind an end screen: the play's end is heard here.
    PlayEvents& events = PlayEvents::Current();
    events.objectiveFailed.Subscribe(this, [this](const engine::Component&) { playEnded_ = true; }, this);
    events.miniGameEnded.Subscribe(this, [this](const PlayEvents::MiniGameEnded&) { playEnded_ = true; }, this);
    events.objectiveStarted.Subscribe(this, [this](Objective&) { playEnded_ = false; }, this);
}

void ObjectThrower::OnEnable() {
    PlayerHub* hub = PlayerHub::Instance().Get();
    engine::GameObject* player = hub ? hub->Player().Get() : nullptr;
    // Without a player the bursts still run: CheckForAllDisabled then takes the distance as 0.
    if (player)
        playerTransform = player->transform();
    else
        engine::Log::Error("The thrower needs the play scene's hub with its player", this);
}

// The timer and both counters start from zero together, so the first animation comes a full
// throwWait later. The trigger is cleared so that an animation still queued from before does not
// start inside the new burst. A value of 0 or less throws nothing, because Update returns at once.
void ObjectThrower::SetMaxThrows(int value) {
    maxThrows = value;
    crrTime = 0.0f;
    crrThrows = 0;
    launches = 0;
    if (engine::Animator* a = animator.Get()) a->ResetTrigger("Throw");
}

void ObjectThrower::Update() {
    // With maxThrows 3 and throwWait 2, animations start a little after 2, 4 and 6 seconds; then
    // crrThrows stays at 3 and this test holds the thrower still until ExecuteAfterTime zeroes it.
    if (crrThrows >= maxThrows || PlayEnded()) return;
    crrTime += engine::Time::DeltaTime();
    if (crrTime > throwWait) {
        TriggerThrowAnimation();
        // Set to zero, not reduced by throwWait, so time overshot in a long frame is dropped and
        // never causes a second throw.
        crrTime = 0.0f;
        ++crrThrows;
    }
}

void ObjectThrower::TriggerThrowAnimation() {
    engine::Log::Debug("Throw", this);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Throw");
}

void ObjectThrower::A_M_Throw() {
    // Only a started animation launches: a stray or late message neither
    // throws an item the burst does not count nor lets it end early.
    if (launches >= crrThrows) return;
    // An animation begun before the end throws nothing behind the end screen.
    if (PlayEnded()) return;
    // Counted before the throw, because Throw with empty pools calls CheckForAllDisabled directly,
    // and that needs this launch included to let the burst end.
    ++launches;
    Throw();
}

bool ObjectThrower::AnyActive(const std::vector<engine::Ref<Throwable>>& pool) {
    for (const auto& item : pool)
        if (const Throwable* t = item.Get(); t && t->gameObject()->ActiveSelf()) return true;
    return false;
}

// Takes the first inactive item and skips references that no longer resolve. Null comes back only
// when the pool holds no live item at all; a copy made here stays in the pool for later throws.
Throwable* ObjectThrower::GetThrowable(std::vector<engine::Ref<Throwable>>& throwables) {
    Throwable* first = nullptr;
    for (const auto& item : throwables) {
        Throwable* t = item.Get();
        if (!t) continue;
        if (!first) first = t;
        if (!t->gameObject()->ActiveSelf()) return t;
    }
    if (!first) return nullptr;
    // Every item is in flight: the pool grows by a copy of its first.
    Throwable* copy = engine::World::Require().Instantiate(*first, first->transform()->Parent());
    throwables.emplace_back(copy);
    return copy;
}

void ObjectThrower::Throw() {
    // A draw of 0 or 1 picks the bombs, any other the ordinary items. If the chosen pool has no
    // live item, the other one is tried.
    const int r = engine::Random::Range(0, 9);
    auto* pool = r <= 1 ? &bombsPool : &throwablesPool;
    Throwable* item = GetThrowable(*pool);
    if (!item) item = GetThrowable(pool == &bombsPool ? throwablesPool : bombsPool);
    if (!item) {
        // Nothing to throw: the throw is over before it began, and the burst goes on.
        engine::Log::Warning("The thrower has no item in either pool to throw", this);
        CheckForAllDisabled();
        return;
    }
    if (AudioPlayer* audio = AudioPlayer::Instance().Get()) audio->PlaySFXAudio(AudioPlayer::AudioType::ChickenThrow);
    if (engine::Transform* from = throwAbleParent.Get()) item->transform()->SetPosition(from->Position());
    // Detached after being placed at the hand, so the item flies free of the thrower's own
    // movement. Throwable parents it back when its flight ends.
    item->transform()->SetParent(nullptr, true);
    // An item can outlive the thrower, so the callbacks hold a reference they check, not a bare
    // this.
    engine::Ref<ObjectThrower> self = this;
    // The order of the two callbacks matters: the first runs for a lost item, the second for one
    // that reached its destination, which for a bomb means after its way back.
    item->ThrowObject(
        initialDirection, initialForce, destination.Get(), throwAbleParent.Get(), bounceDirection, bounceForce,
        [self] {
            if (ObjectThrower* t = self.Get()) t->DeductLife();
        },
        [self] {
            if (ObjectThrower* t = self.Get()) t->DestinationReached();
        });
}

void ObjectThrower::DestinationReached() {
    // The item has already switched itself off when it calls back, so the last one of a burst does
    // not count as active here.
    CheckForAllDisabled();
    onDestinationReached.Invoke();
}

void ObjectThrower::DeductLife() {
    engine::Log::Debug("Deduct Life", this);
    CheckForAllDisabled();
    onDeductLife.Invoke();
}

void ObjectThrower::CheckForAllDisabled() {
    // The burst is over only when all animations have started and each has had its throwing
    // moment. With maxThrows 5, crrThrows 5 and launches 4, an item ending now changes nothing, as
    // one launch is still to come.
    if (crrThrows != maxThrows || launches < crrThrows) return;
    if (AnyActive(throwablesPool) || AnyActive(bombsPool)) return;
    float dx = 0.0f;
    if (engine::Transform* player = playerTransform.Get())
        dx = std::abs(transform()->Position().x - player->Position().x);
    // A divider of 0 or less would make the wait infinite or undefined: the distance then adds nothing.
    const float delay = burstDelay + (delayDivider > 0.0f ? dx / delayDivider : 0.0f);
    std::ostringstream text;
    text << "delay " << delay;
    engine::Log::Debug(text.str(), this);
    // A wait already running is replaced, so two never run side by side and reset the counters
    // twice.
    if (executeAfterTime.IsRunning()) StopCoroutine(executeAfterTime);
    executeAfterTime = StartCoroutine(ExecuteAfterTime(delay));
}

engine::Routine ObjectThrower::ExecuteAfterTime(float time) {
    co_await engine::WaitForSeconds{time};
    if (PlayEnded()) co_return;  // no next burst once play is over
    // Zeroed before the event, so a listener sees a fresh burst and may call SetMaxThrows. If
    // maxThrows is left as it is, Update starts the next burst by itself.
    crrThrows = 0;
    launches = 0;
    onBurstComplete.Raise();
}

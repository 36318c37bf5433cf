/*
 * Runs a controller's state machine: setters write parameter values, and Update moves each layer
 * on, fires clip events, carries a transition further or looks for one, and tells the listener.
 * Play only records a request, which UpdateLayer takes up before it advances time. The controller
 * is shared and only read; what changes lives in params_ and layers_, which run parallel to the
 * controller's own lists, so one index serves both. Times are normalized to the clip's length,
 * while transitions are timed in seconds.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Plays of a looping clip whose events one update may fire; beyond this a
// frame is too long to matter event by event.
constexpr int kMaxLoopsPerUpdate = 64;

}  // namespace

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    // An empty controller stands in for null, so the other methods can dereference controller_
    // without a check.
    if (!controller_) controller_ = std::make_shared<AnimatorController>();
    Rebind();
}

// Sends no exit for the states it drops. Clearing `started` makes the next update enter the
// default state again; the listener and speed_ are kept.
void AnimatorPlayback::Rebind() {
    params_.assign(controller_->parameters.size(), Param{});
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const AnimatorParameterDesc& d = controller_->parameters[i];
        params_[i].f = d.defaultFloat;
        params_[i].i = d.defaultInt;
        params_[i].b = d.defaultBool;
    }
    layers_.assign(controller_->layers.size(), Layer{});
    for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i].current = controller_->layers[i].defaultState;
}

// The -1 returned for a missing or mistyped parameter goes straight to the index setters, whose
// range check ignores it.
int AnimatorPlayback::Checked(std::string_view name, AnimatorControllerParameterType type) const {
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        Log::Warning("Parameter '" + std::string(name) + "' does not exist.");
        return -1;
    }
    if (controller_->parameters[index].type != type) {
        Log::Warning("Parameter '" + std::string(name) + "' is a " +
                     EnumName(controller_->parameters[index].type) + ", not a " +
                     EnumName(type) + ".");
        return -1;
    }
    return index;
}

float AnimatorPlayback::GetFloat(std::string_view name) const {
    const int i = controller_->FindParameter(name);
    return i < 0 ? 0.0f : params_[i].f;
}

int AnimatorPlayback::GetInteger(std::string_view name) const {
    const int i = controller_->FindParameter(name);
    return i < 0 ? 0 : params_[i].i;
}

bool AnimatorPlayback::GetBool(std::string_view name) const {
    const int i = controller_->FindParameter(name);
    return i >= 0 && params_[i].b;
}

// The setters by index check the range but not the type; only the versions by name go through
// Checked.
void AnimatorPlayback::SetFloat(int index, float value) {
    if (index >= 0 && index < int(params_.size())) params_[index].f = value;
}
void AnimatorPlayback::SetInteger(int index, int value) {
    if (index >= 0 && index < int(params_.size())) params_[index].i = value;
}
void AnimatorPlayback::SetBool(int index, bool value) {
    if (index >= 0 && index < int(params_.size())) params_[index].b = value;
}
// A trigger stays set until a transition uses it or it is reset.
void AnimatorPlayback::SetTrigger(int index) {
    SetBool(index, true);
}
void AnimatorPlayback::ResetTrigger(int index) {
    SetBool(index, false);
}

// The factors multiply: a state speed of 2, a parameter of 0.5 and an overall speed of 3 give 3.
float AnimatorPlayback::StateSpeed(const AnimatorStateDesc& s) const {
    const float multiplier = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f;
    return s.speed * multiplier * speed_;
}

// The time is passed in, not read from the layer, so an exit can still report a state that is no
// longer current. The name and tag pointers lead into the controller and last only as long as it
// does.
AnimatorStateInfo AnimatorPlayback::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= int(layers_.size()) || state < 0) return info;
    const AnimatorStateDesc& s = controller_->layers[layer].states[state];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = time;
    info.length = s.length;
    info.speed = s.speed;
    // The overall speed_ is left out here, though StateSpeed applies it.
    info.speedMultiplier = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f;
    info.loop = s.loop;
    info.name = &s.name;
    info.tag = &s.tag;
    return info;
}

AnimatorStateInfo AnimatorPlayback::CurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= int(layers_.size())) return {};
    return Info(layer, layers_[layer].current, layers_[layer].time);
}

AnimatorStateInfo AnimatorPlayback::NextStateInfo(int layer) const {
    if (layer < 0 || layer >= int(layers_.size()) || layers_[layer].next < 0) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool AnimatorPlayback::IsInTransition(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) && layers_[layer].next >= 0;
}

int AnimatorPlayback::CurrentState(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) ? layers_[layer].current : -1;
}

// A second call before the next update replaces the first, and until that update the layer still
// reports its old state.
bool AnimatorPlayback::Play(std::string_view state, int layer, float normalizedTime) {
    const int index = controller_->FindState(layer, state);
    if (index < 0) {
        Log::Warning("Animator.Play: no state named '" + std::string(state) + "'");
        return false;
    }
    layers_[layer].playState = index;
    layers_[layer].playTime = normalizedTime;
    return true;
}

// Every condition must hold, so an empty list counts as true; FindTransition deals with that case
// before calling.
bool AnimatorPlayback::ConditionsHold(const AnimatorTransitionDesc& t) const {
    for (const AnimatorConditionDesc& c : t.conditions) {
        const Param& p = params_[c.parameter];
        const bool isFloat = controller_->parameters[c.parameter].type == AnimatorControllerParameterType::Float;
        const float value = isFloat ? p.f : float(p.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Equality compares integers, with the threshold rounded to the nearest: 2.0 and
                // 1.6 both match a parameter of 2.
                ok = p.i == int(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != int(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool AnimatorPlayback::ExitTimePassed(const AnimatorTransitionDesc& t, const AnimatorStateDesc& s, float before,
                                      float after) {
    if (!t.hasExitTime) return true;
    // A looping state offers an exit below 1 on every play, at that point of it.
    if (s.loop && t.exitTime < 1.0f) return std::floor(after - t.exitTime) > std::floor(before - t.exitTime);
    // Once reached, this stays true while time moves forward, so conditions met later can still
    // fire the transition.
    return after >= t.exitTime;
}

// The first usable transition wins, so list order is priority. The pointer leads into the
// controller's data.
const AnimatorTransitionDesc* AnimatorPlayback::FindTransition(int layerIndex, float before, float after) const {
    const AnimatorLayerDesc& ld = controller_->layers[layerIndex];
    const int current = layers_[layerIndex].current;
    const AnimatorStateDesc& s = ld.states[current];
    auto usable = [&](const AnimatorTransitionDesc& t) {
        // Without conditions a transition needs an exit time, or it would fire every frame.
        if (t.conditions.empty() && !t.hasExitTime) return false;
        return ExitTimePassed(t, s, before, after) && ConditionsHold(t);
    };
    for (const AnimatorTransitionDesc& t : ld.anyStateTransitions) {
        if (t.destination == current && !t.canTransitionToSelf) continue;
        if (usable(t)) return &t;
    }
    for (const AnimatorTransitionDesc& t : s.transitions) {
        if (usable(t)) return &t;
    }
    return nullptr;
}

// Covers the times after `before` up to and including `after`, so an event on the boundary of two
// updates fires once. With `fromStart` the starting time counts too, or an event at time 0 would
// be missed.
void AnimatorPlayback::FireEvents(int layer, int state, float before, float after, bool fromStart) {
    if (!listener_) return;
    const AnimatorStateDesc& s = controller_->layers[layer].states[state];
    if (s.events.empty() || !(after > before || (fromStart && after == before))) return;
    // Each play of a looping clip is one whole number of normalized time. Going from 1.9 to 2.2
    // visits plays 1 and 2; an event 0.1 s into a 1 s clip sits at 1.1 and 2.1, and only 2.1
    // fires.
    const int firstLoop = s.loop ? int(std::floor(before)) : 0;
    const int lastLoop = s.loop ? std::min(int(std::floor(after)), firstLoop + kMaxLoopsPerUpdate) : 0;
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const AnimationEventDesc& e : s.events) {
            const float at = float(loop) + e.time / s.length;
            const bool afterStart = at > before || (fromStart && at == before);
            if (afterStart && at <= after) listener_->OnAnimationEvent(e, Info(layer, state, after));
        }
    }
}

// The layer is changed before the listener hears of it, so a query made from the callback sees the
// new state. `entered` stays set until the next advance, which then includes events at the
// starting time.
void AnimatorPlayback::Enter(int layerIndex, Layer& layer, int state, float time) {
    layer.current = state;
    layer.time = time;
    layer.entered = true;
    if (listener_) listener_->OnStateEnter(layerIndex, state, Info(layerIndex, state, time));
}

void AnimatorPlayback::Update(float dt) {
    for (int i = 0; i < int(layers_.size()); ++i) UpdateLayer(i, dt);
}

// The order matters: a waiting Play, the first start, the advance, then either the running
// transition or the search for a new one. At most one transition begins per update.
void AnimatorPlayback::UpdateLayer(int li, float dt) {
    Layer& L = layers_[li];
    const AnimatorLayerDesc& ld = controller_->layers[li];
    bool enteredNow = false;
    if (L.playState >= 0) {
        // During a transition both states have been entered, so both get their exit. Before the
        // first start nothing was entered and no exit is due.
        if (L.started && listener_) {
            if (L.next >= 0) listener_->OnStateExit(li, L.next, Info(li, L.next, L.nextTime));
            listener_->OnStateExit(li, L.current, Info(li, L.current, L.time));
        }
        L.next = -1;
        L.started = true;
        Enter(li, L, L.playState, L.playTime);
        L.playState = -1;
        enteredNow = true;
    }
    // Skipped when a Play came before the first update, so the default state is then never
    // entered.
    if (!L.started) {
        L.started = true;
        Enter(li, L, ld.defaultState, 0.0f);
        enteredNow = true;
    }

    // Advance what plays, firing the events passed on the way.
    const AnimatorStateDesc& cs = ld.states[L.current];
    const float before = L.time;
    // Seconds become a share of the clip: 0.5 s at speed 1 in a 2 s clip adds 0.25.
    L.time += dt * StateSpeed(cs) / cs.length;
    const bool currentFresh = L.entered;
    L.entered = false;
    FireEvents(li, L.current, before, L.time, currentFresh);

    if (L.next >= 0) {
        const AnimatorStateDesc& ns = ld.states[L.next];
        const float nextBefore = L.nextTime;
        L.nextTime += dt * StateSpeed(ns) / ns.length;
        // Zero elapsed time marks the destination's first advance, so an event exactly at its
        // offset fires.
        FireEvents(li, L.next, nextBefore, L.nextTime, L.elapsed == 0.0f);
        L.elapsed += dt;
        if (L.elapsed >= L.duration) {
            const int old = L.current;
            // Kept for the exit call, since L.time is about to take the destination's time.
            const float oldTime = L.time;
            L.current = L.next;
            L.time = L.nextTime;
            L.next = -1;
            if (listener_) {
                listener_->OnStateExit(li, old, Info(li, old, oldTime));
                listener_->OnStateUpdate(li, L.current, Info(li, L.current, L.time));
            }
        } else if (listener_) {
            listener_->OnStateUpdate(li, L.current, Info(li, L.current, L.time));
            listener_->OnStateUpdate(li, L.next, Info(li, L.next, L.nextTime));
        }
        // No search happens while a transition runs, so it cannot be interrupted except by Play.
        return;
    }

    const AnimatorTransitionDesc* t = FindTransition(li, before, L.time);
    if (!t) {
        if (!enteredNow && listener_) listener_->OnStateUpdate(li, L.current, Info(li, L.current, L.time));
        return;
    }
    // Triggers are used up by the transition they fire.
    for (const AnimatorConditionDesc& c : t->conditions) {
        if (controller_->parameters[c.parameter].type == AnimatorControllerParameterType::Trigger)
            params_[c.parameter].b = false;
    }
    // A duration that is not fixed is a share of the source clip: 0.25 of a 2 s clip lasts 0.5 s,
    // whatever the speed.
    const float duration = t->hasFixedDuration ? t->duration : t->duration * cs.length;
    // With no duration the switch is immediate, exit before enter, and the new state first
    // advances in the next update.
    if (duration <= 0.0f) {
        if (listener_) listener_->OnStateExit(li, L.current, Info(li, L.current, L.time));
        Enter(li, L, t->destination, t->offset);
        return;
    }
    // The source stays current until the transition ends; the destination starts advancing in the
    // next update.
    L.next = t->destination;
    L.nextTime = t->offset;
    L.elapsed = 0.0f;
    L.duration = duration;
    if (listener_) {
        listener_->OnStateEnter(li, L.next, Info(li, L.next, L.nextTime));
        if (!enteredNow) listener_->OnStateUpdate(li, L.current, Info(li, L.current, L.time));
    }
}

}  // namespace engine

/*
 * Switches toggles on and off and lets a group hold them to one choice. Clicks and setters end in
 * Toggle::Set, which asks the group to turn the others off; the group does so through the same
 * setters, so Set runs again for the other members. A toggle joins its group's list when enabled
 * and leaves it when disabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::Bind(ClassBuilder<Toggle>& b) {
    b.Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Event("onValueChanged", &Toggle::onValueChanged);
    b.Handler("SetIsOn", &Toggle::SetIsOn);
}

void ToggleGroup::Bind(ClassBuilder<ToggleGroup>& b) {
    b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        g->RegisterToggle(*this);
        registeredIn_ = g;
        // A toggle that comes up already on turns the others off without raising their events,
        // unlike SetGroup, which does raise them.
        if (isOn && g->IsActiveAndEnabled()) g->NotifyToggleOn(*this, false);
    }
}

void Toggle::OnDisable() {
    // registeredIn_ is used rather than group, because group is a public field that may have
    // changed since registering.
    if (ToggleGroup* g = registeredIn_.Get()) g->UnregisterToggle(*this);
    registeredIn_ = nullptr;
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = registeredIn_.Get()) old->UnregisterToggle(*this);
    registeredIn_ = nullptr;
    group = value;
    if (value && IsActiveAndEnabled()) {
        value->RegisterToggle(*this);
        registeredIn_ = value;
        if (isOn && value->IsActiveAndEnabled()) value->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    bool before = isOn;
    // The state changes before the group is asked. When turning off, AnyTogglesOn then sees only
    // the others; if none is on, the toggle flips back and no event follows. When turning on, the
    // others find this one on and so may go off.
    isOn = value;
    ToggleGroup* g = group.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last toggle on stays on unless the group allows none.
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    if (before != isOn && notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const auto& t : toggles_)
        if (t.Get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Dead references are swept out along with the toggle.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // The loop runs over a copy, since event handlers may add or remove toggles meanwhile.
    auto toggles = toggles_;
    for (const auto& r : toggles) {
        Toggle* t = r.Get();
        if (!t || t == &toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& t : toggles_)
        if (t && t->isOn) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t && t->isOn) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, the last toggle on would turn itself back on in Set.
    allowSwitchOff = true;
    auto toggles = toggles_;
    for (const auto& r : toggles)
        if (Toggle* t = r.Get()) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn() || toggles_.empty()) return;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get()) {
            t->SetIsOn(true);
            return;
        }
}

void ToggleGroup::Start() {
    EnsureValidState();
}

}  // namespace engine

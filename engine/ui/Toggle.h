#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch; a click flips it. In a group, turning one on turns the
// others off, and unless the group allows it the last one on cannot be
// turned off.
class Toggle : public Selectable, public PointerClickHandler {
    ENGINE_COMPONENT(Toggle, Selectable)

public:
    static void Bind(ClassBuilder<Toggle>& b);

    bool IsOn() const { return isOn; }
    // Raises onValueChanged when the state really changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    bool isOn = false;
    Ref<ToggleGroup> group;
    // The check mark: drawn only while the toggle is on.
    Ref<Graphic> graphic;
    BindableEvent<bool> onValueChanged;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    Ref<ToggleGroup> registeredIn_;
};

// Keeps at most one of its toggles on (and exactly one unless switching the
// last one off is allowed).
class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup, Component)

public:
    static void Bind(ClassBuilder<ToggleGroup>& b);

    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

    void Start() override;

    bool allowSwitchOff = false;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

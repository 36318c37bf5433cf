#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include <memory>

namespace engine {

// A button's click: an event object of its own, so that it can be handed
// from one holder to another. Whoever holds the object a button holds
// answers that button's clicks.
class ButtonClickedEvent final : public BindableEvent<> {};

// Scene data gives a click event's bindings as a bindable event's. A copy of
// a scene object gets a click event of its own with the same bindings,
// pointed at the copy where they pointed inside the original.
template <>
struct Serial<std::shared_ptr<ButtonClickedEvent>> {
    static bool Read(const Json& j, std::shared_ptr<ButtonClickedEvent>& out, ReadContext& ctx) {
        if (!out) out = std::make_shared<ButtonClickedEvent>();
        return ReadPersistentCalls(j, out->PersistentCalls(), ValueKind::None, ctx);
    }
    static void Remap(std::shared_ptr<ButtonClickedEvent>& e, RemapContext& ctx) {
        if (!e) return;
        e = std::make_shared<ButtonClickedEvent>(*e);
        Serial<BindableEvent<>>::Remap(*e, ctx);
    }
    static OrderedJson Write(const std::shared_ptr<ButtonClickedEvent>&) { return OrderedJson::array(); }
    static OrderedJson Save(const std::shared_ptr<ButtonClickedEvent>& e, WriteContext& ctx) {
        return e ? SavePersistentCalls(e->PersistentCalls(), ctx) : OrderedJson::array();
    }
};

// A push button: a click on it, while it is interactable, raises the click
// event it holds at that moment.
class Button : public Selectable, public PointerClickHandler {
    ENGINE_COMPONENT(Button, Selectable)

public:
    static void Bind(ClassBuilder<Button>& b);

    const std::shared_ptr<ButtonClickedEvent>& OnClick() const { return onClick; }
    // Writes every click to the debug log (the program's --verbose).
    static void SetLogClicks(bool on);
    // Replaces the event object; none leaves the button inert.
    void SetOnClick(std::shared_ptr<ButtonClickedEvent> event) { onClick = std::move(event); }

    // What a click does: raises the click event when the button is active
    // and interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;

    std::shared_ptr<ButtonClickedEvent> onClick = std::make_shared<ButtonClickedEvent>();
};

}  // namespace engine

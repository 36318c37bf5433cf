#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace engine {

class GameObject;
class World;

// What takes the pointer from the input system: the user interface's event
// system implements it and is found among the world's systems, so input
// knows nothing of widgets. Input scripts reach widgets by object through it
// too (a tap on a button, typing into a field).
class PointerTarget {
public:
    virtual ~PointerTarget() = default;

    // The world's target, none when it has no user interface.
    static PointerTarget* Of(World& world);

    // The pointer moved, went down or went up at a screen point (pixels).
    virtual void PointerMove(const glm::vec2& screenPoint) = 0;
    virtual void PointerDown(const glm::vec2& screenPoint) = 0;
    virtual void PointerUp(const glm::vec2& screenPoint) = 0;

    // Where a tap on the object lands on the screen; none for an object that is no widget.
    virtual std::optional<glm::vec2> TapPoint(GameObject& object) = 0;
    // The object a press at the point reaches; none when it reaches nothing.
    virtual GameObject* ObjectAt(const glm::vec2& screenPoint) = 0;
    // Types into the object's text field as a player would: the field is
    // selected, emptied when `clear` is set, given the text, and its edit
    // ended. False when the object has no text field.
    virtual bool TypeInto(GameObject& object, const std::string& text, bool clear) = 0;

    // ---- a keyboard's text, for the field the pointer selected ----
    // Each answers false when no field is being edited.
    // Typed characters, through the field's checks and limit.
    virtual bool TypeText(const std::string&) { return false; }
    // Text still being composed (an input method's), shown after the text
    // but not yet part of it; empty text ends the composition.
    virtual bool ComposeText(const std::string&) { return false; }
    // Takes the last character off.
    virtual bool EraseText() { return false; }
    // Ends the edit as leaving the field does.
    virtual bool EndTextEdit() { return false; }
    virtual bool IsEditingText() { return false; }
};

}  // namespace engine

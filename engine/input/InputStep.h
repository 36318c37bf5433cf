#pragma once

#include "engine/core/Serial.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {

class GameObject;
class InputSystem;

// One thing a player does, as an input script writes it and as the device
// reports it: both input sources apply their steps through Apply, so a step
// acts, and logs, the same wherever it came from. A step's JSON is one entry
// of a script's "steps" (see ScriptedInputSource.h).
struct InputStep {
    enum class Action { Tap, Press, Drag, Release, Hold, Type, Focus, Text, Compose, Key, Quit };
    // Keys that edit the field being typed into.
    enum class EditKey { Backspace, Enter };

    double at = 0;  // real seconds since the world started
    Action action = Action::Tap;
    std::string target;  // object path, or axis or button name
    glm::vec2 position{0.0f};
    float value = 1.0f;
    double duration = -1;  // a hold's length; below 0 for no end
    std::string text;
    bool clear = false;
    bool focus = true;
    EditKey key = EditKey::Backspace;

    // Throws ContentError ("<where>: <what is wrong>") on a step that is not
    // one of the kinds above with its members.
    static InputStep FromJson(const Json& step, const std::string& where);
    Json ToJson() const;

    // Does what the step says on the current world and writes its debug log
    // line; `source` names the source in error lines (a missing widget). A
    // hold's length is the source's to keep: Apply only sets the value.
    void Apply(InputSystem& input, const std::string& source) const;

    // The object at a path ("Root/Child/Leaf") in the loaded scenes, active
    // or not; none when there is no such object.
    static GameObject* FindObject(const std::string& path);
};

}  // namespace engine

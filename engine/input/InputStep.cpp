/*
 * Turns input steps into JSON and back, and carries them out on the current world. FromJson checks
 * a script entry strictly and throws at the first thing wrong, and ToJson writes the same form,
 * both taking the names of the kinds from one table. Apply first reports the step to the input
 * system's observer, then acts: pointer and hold steps change InputSystem's state, while text
 * steps go straight to the world's PointerTarget. Object paths are looked up when a step is
 * applied, so a path that leads nowhere becomes a logged error then, not a parse error.
 */
#include "engine/input/InputStep.h"

#include "engine/core/ContentJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/ContentError.h"
#include "engine/services/Application.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

namespace {
// For log lines: %g drops trailing zeros, so (640, 360.5) prints just like that, and two such
// numbers always fit the buffer.
std::string Pixel(const glm::vec2& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

using Action = InputStep::Action;
using EditKey = InputStep::EditKey;

// The member that names each kind of step.
const std::vector<std::pair<const char*, Action>>& ActionKeys() {
    // FromJson and ToJson both search this table, so a new kind needs an entry here as well as a
    // case in each switch. Note that "type" names an object to type into, while "typing" is
    // Action::Text and goes to whatever field is being edited.
    static const std::vector<std::pair<const char*, Action>> keys{
        {"tap", Action::Tap},       {"press", Action::Press},     {"drag", Action::Drag}, {"release", Action::Release},
        {"hold", Action::Hold},     {"type", Action::Type},       {"focus", Action::Focus},
        {"typing", Action::Text},   {"compose", Action::Compose}, {"key", Action::Key},   {"quit", Action::Quit}};
    return keys;
}
const char* ActionKey(Action action) {
    for (const auto& [key, a] : ActionKeys())
        if (a == action) return key;
    // Reached only by an action missing from the table.
    return "tap";
}
const std::vector<std::pair<const char*, EditKey>> kEditKeys{{"backspace", EditKey::Backspace},
                                                             {"enter", EditKey::Enter}};

// The object at a path in the loaded scenes that a step acts on, active or not.
GameObject* Find(const std::string& path) {
    // "Root/Child/Leaf" splits at the first slash into the root name "Root" and the rest
    // "Child/Leaf", which is looked up below that root. With no slash the rest is empty and the
    // root itself is the result.
    World* w = World::Current();
    if (!w) return nullptr;
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    GameObject* found = nullptr;
    w->ForEachObject(
        [&](GameObject& g) {
            // Returning true goes on to the next object. Objects with a parent are passed over, so
            // the first part of a path matches roots only.
            if (g.transform()->Parent() || g.Name() != rootName) return true;
            Transform* t = rest.empty() ? g.transform() : g.transform()->Find(rest);
            if (t) found = t->gameObject();
            // A root of the right name that lacks the rest of the path does not end the search:
            // another root may share its name and have the child.
            return found == nullptr;
        },
        true);
    return found;
}
}  // namespace

GameObject* InputStep::FindObject(const std::string& path) {
    return Find(path);
}

InputStep InputStep::FromJson(const Json& s, const std::string& where) {
    // Throws, so the code after each failed check can rely on that check having passed.
    auto fail = [&](const std::string& message) { throw ContentError(where + ": " + message); };
    if (!s.is_object()) fail("a step is an object");
    InputStep step;
    // Reads a number no lower than `low` into `out`, whose type is the field's own: double for
    // times, float for a hold's value.
    auto number = [&](const Json& j, const char* what, auto& out, auto low) {
        std::string error;
        if (!ReadJsonNumber(j, out, error, low)) fail(std::string("\"") + what + "\": " + error);
    };
    auto at = s.find("at");
    if (at == s.end()) fail("needs a time \"at\" of 0 or more");
    number(*at, "at", step.at, 0.0);

    // Counts the kinds instead of stopping at the first, so that {"at": 1, "tap": "A", "quit":
    // true} is refused as ambiguous. Once the count is known to be one, `arg` points at that
    // kind's value inside `s` and is safe to dereference.
    int found = 0;
    const Json* arg = nullptr;
    for (const auto& [key, action] : ActionKeys())
        if (auto a = s.find(key); a != s.end()) {
            ++found;
            step.action = action;
            arg = &*a;
        }
    if (found != 1) fail("needs exactly one of tap, press, drag, release, hold, type, focus, typing, compose, key, quit");

    // The members this kind allows besides "at" and its own name; whatever else the step holds is
    // refused at the end.
    std::vector<std::string> extras;
    auto text = [&](const Json& j, const char* what) {
        if (!j.is_string()) fail(std::string("\"") + what + "\" is a text");
        return j.get<std::string>();
    };
    switch (step.action) {
        case Action::Tap:
        case Action::Type:
            if (!arg->is_string() || arg->get<std::string>().empty()) fail("needs an object path");
            step.target = arg->get<std::string>();
            // "text" must be there but may be empty, which together with "clear" describes
            // emptying a field. A missing "clear" leaves the default, false.
            if (step.action == Action::Type) {
                extras = {"text", "clear"};
                auto t = s.find("text");
                if (t == s.end() || !t->is_string()) fail("needs a \"text\"");
                step.text = t->get<std::string>();
                if (auto c = s.find("clear"); c != s.end()) {
                    if (!c->is_boolean()) fail("\"clear\" is true or false");
                    step.clear = c->get<bool>();
                }
            }
            break;
        case Action::Press:
        case Action::Drag:
        case Action::Release: {
            PlainReadContext ctx;
            if (!Serial<glm::vec2>::Read(*arg, step.position, ctx)) fail("position: " + ctx.Error());
            break;
        }
        case Action::Hold:
            extras = {"value", "for"};
            if (!arg->is_string()) fail("needs an axis or button name");
            step.target = arg->get<std::string>();
            // Checked while reading because SetAxis and SetButton throw on a name they don't know,
            // which would otherwise come up in the middle of a run.
            if (!InputSystem::IsAxis(step.target) && !InputSystem::IsButton(step.target))
                fail("\"" + step.target + "\" is no axis or button");
            // The bound is lowest(), not min(), which for a float is the smallest positive normal
            // number and would shut out 0 and negative values. Values beyond -1 to 1 are let
            // through here; SetAxis clamps them.
            if (auto v = s.find("value"); v != s.end())
                number(*v, "value", step.value, std::numeric_limits<float>::lowest());
            // Without "for" the duration stays -1, a hold with no end; a "for" of 0 is a different
            // thing, a hold of no length.
            if (auto d = s.find("for"); d != s.end()) number(*d, "for", step.duration, 0.0);
            break;
        case Action::Focus:
            if (!arg->is_boolean()) fail("\"focus\" is true or false");
            step.focus = arg->get<bool>();
            break;
        case Action::Text:
            step.text = text(*arg, "typing");
            // Typing nothing is refused, but an empty "compose" is accepted below.
            if (step.text.empty()) fail("\"typing\" needs some text");
            break;
        case Action::Compose:
            step.text = text(*arg, "compose");
            break;
        case Action::Key: {
            std::string name = text(*arg, "key");
            auto k = std::find_if(kEditKeys.begin(), kEditKeys.end(), [&](const auto& e) { return name == e.first; });
            if (k == kEditKeys.end()) fail("\"key\" is \"backspace\" or \"enter\", not \"" + name + "\"");
            step.key = k->second;
            break;
        }
        case Action::Quit:
            // The value carries no choice: "quit": false is an error, not a step that does
            // nothing.
            if (!arg->is_boolean() || !arg->get<bool>()) fail("\"quit\" is true");
            break;
    }
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& k = it.key();
        // `arg` points into `s`, so comparing addresses picks out the kind's own member without
        // looking up its name again.
        if (k == "at" || &*it == arg) continue;
        // Catches misspelt and misplaced members: "clear" on a tap is reported rather than
        // silently ignored.
        if (std::find(extras.begin(), extras.end(), k) == extras.end()) fail("unknown member \"" + k + "\"");
    }
    return step;
}

// Writes what FromJson reads. Optional members are left out when they hold the value FromJson
// would assume: "clear" when false, "for" when the duration is below 0.
Json InputStep::ToJson() const {
    Json j = Json::object();
    j["at"] = at;
    const char* name = ActionKey(action);
    switch (action) {
        case Action::Tap:
            j[name] = target;
            break;
        case Action::Type:
            j[name] = target;
            j["text"] = text;
            if (clear) j["clear"] = true;
            break;
        case Action::Press:
        case Action::Drag:
        case Action::Release:
            j[name] = Json::array({position.x, position.y});
            break;
        case Action::Hold:
            j[name] = target;
            // Written even when it is the default 1, so a release, which is a hold at 0, and a
            // press look alike in a recording.
            j["value"] = value;
            if (duration >= 0) j["for"] = duration;
            break;
        case Action::Focus:
            j[name] = focus;
            break;
        case Action::Text:
        case Action::Compose:
            j[name] = text;
            break;
        case Action::Key:
            j[name] = key == EditKey::Enter ? "enter" : "backspace";
            break;
        case Action::Quit:
            j[name] = true;
            break;
    }
    return j;
}

namespace {
// Plays a tap as a press and a release at the point the interface gives for the widget, through
// the same InputSystem calls as Press and Release steps. A missing or inactive object, or one
// without a tap point, logs an error and leaves the pointer untouched.
void Tap(const InputStep& step, InputSystem& input, const std::string& source) {
    GameObject* target = Find(step.target);
    if (!target || !target->ActiveInHierarchy()) {
        Log::Error("Input script " + source + ": no active object at \"" + step.target + "\" to tap.");
        return;
    }
    PointerTarget* ui = PointerTarget::Of(World::Require());
    auto point = ui ? ui->TapPoint(*target) : std::nullopt;
    if (!point) {
        Log::Error("Input script " + source + ": \"" + step.target + "\" is no widget (" +
                   (ui ? "it has no rect transform" : "there is no user interface") + ").");
        return;
    }
    Log::Debug("Input: tap " + step.target + " at " + Pixel(*point));
    // Asks what lies at the point before pressing. If that is not part of the target, say a panel
    // covering the button, the tap still goes ahead and reaches the other object; the warning
    // tells why the script's target did not react.
    GameObject* hitObject = ui->ObjectAt(*point);
    if (!hitObject || !hitObject->transform()->IsChildOf(target->transform()))
        Log::Warning("Input: the tap meant for " + step.target + " reaches " +
                     (hitObject ? hitObject->Path() : std::string("nothing")) + ".");
    // Both come in one frame, so that frame's updates see the pointer go down and up while
    // PointerPressed() is already false.
    input.PointerDown(*point);
    input.PointerUp(*point);
}

void Type(const InputStep& step, const std::string& source) {
    GameObject* target = Find(step.target);
    PointerTarget* ui = PointerTarget::Of(World::Require());
    if (target && target->ActiveInHierarchy() && ui) {
        Log::Debug("Input: type \"" + step.text + "\" into " + step.target);
        // Success returns here; every other outcome, be it no object, an inactive one, no
        // interface or a refusal by TypeInto, ends in the one error below.
        if (ui->TypeInto(*target, step.text, step.clear)) return;
    }
    Log::Error("Input script " + source + ": no active input field at \"" + step.target + "\" to type into.");
}

// What keyboard text reaches: the field being edited, if there is one.
void Edit(const InputStep& step) {
    World* w = World::Current();
    PointerTarget* ui = w ? PointerTarget::Of(*w) : nullptr;
    bool taken = false;
    switch (step.action) {
        case Action::Text:
            Log::Debug("Input: typing \"" + step.text + "\"");
            // With no interface `ui` is null and `taken` stays false, the same outcome as having
            // no field in edit.
            taken = ui && ui->TypeText(step.text);
            break;
        case Action::Compose:
            Log::Debug("Input: composing \"" + step.text + "\"");
            taken = ui && ui->ComposeText(step.text);
            break;
        // Apply sends only Text, Compose and Key here, so this is Key. Enter ends the edit, and
        // backspace erases.
        default:
            Log::Debug(std::string("Input: key ") + (step.key == EditKey::Enter ? "enter" : "backspace"));
            taken = ui && (step.key == EditKey::Enter ? ui->EndTextEdit() : ui->EraseText());
            break;
    }
    if (!taken) Log::Debug("Input: no field is being edited");
}
}  // namespace

void InputStep::Apply(InputSystem& input, const std::string& source) const {
    // Comes before the step acts, so a recorder also gets steps that then fail, such as a tap on a
    // missing object, and a quit is noted before it is asked for.
    input.NoteStep(*this);
    switch (action) {
        case Action::Tap:
            Tap(*this, input, source);
            break;
        case Action::Press:
            Log::Debug("Input: press at " + Pixel(position));
            input.PointerDown(position);
            break;
        case Action::Drag:
            Log::Debug("Input: drag to " + Pixel(position));
            input.PointerMove(position);
            break;
        case Action::Release:
            Log::Debug("Input: release at " + Pixel(position));
            input.PointerUp(position);
            break;
        case Action::Hold: {
            char buf[32];
            // Logs the value as given, before SetAxis clamps it.
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
            Log::Debug("Input: hold " + target + " at " + buf);
            // An axis takes the value itself; a button is pressed by anything other than 0, so
            // holding "Jump" at 0.5 or -1 presses it and at 0 releases it. A name that is neither
            // ends in SetButton, which throws.
            if (InputSystem::IsAxis(target))
                input.SetAxis(target, value);
            else
                input.SetButton(target, value != 0.0f);
            break;
        }
        case Action::Type:
            Type(*this, source);
            break;
        case Action::Focus:
            Log::Debug(focus ? "Input: application regains focus" : "Input: application loses focus");
            World::Require().SetApplicationFocus(focus);
            break;
        case Action::Text:
        case Action::Compose:
        case Action::Key:
            Edit(*this);
            break;
        case Action::Quit:
            Log::Debug("Input: quit");
            Application::Quit();
            break;
    }
}

}  // namespace engine

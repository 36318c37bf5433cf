#include "engine/input/ScriptedInputSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace engine {

namespace {
std::string Pixel(const glm::vec2& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}
}  // namespace

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::FromFile(const std::filesystem::path& path) {
    return FromJson(ReadContentFile(path), path.string());
}

void ScriptedInputSource::Play(World& world, const std::filesystem::path& path) {
    world.EnsureSystem<InputSystem>()->SetSource(FromFile(path));
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::FromJson(const Json& script, const std::string& name) {
    return GuardContentJson(name, [&] { return Read(script, name); });
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Read(const Json& script, const std::string& name) {
    auto source = std::unique_ptr<ScriptedInputSource>(new ScriptedInputSource());
    source->name_ = name;
    auto fail = [&](const std::string& where, const std::string& message) {
        throw ContentError(name + ": " + where + (where.empty() ? "" : ": ") + message);
    };
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array())
        fail("", "an input script is an object with an array \"steps\"");
    for (auto it = script.begin(); it != script.end(); ++it)
        if (it.key() != "steps") fail("", "unknown member \"" + it.key() + "\"");

    const Json& steps = script["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Json& s = steps[i];
        std::string where = "step " + std::to_string(i);
        if (!s.is_object()) fail(where, "a step is an object");
        Step step;
        auto number = [&](const Json& j, const char* what, auto& out, auto low) {
            std::string error;
            if (!ReadJsonNumber(j, out, error, low)) fail(where, std::string("\"") + what + "\": " + error);
        };
        auto at = s.find("at");
        if (at == s.end()) fail(where, "needs a time \"at\" of 0 or more");
        number(*at, "at", step.at, 0.0);

        static const std::vector<std::pair<const char*, Action>> actions{
            {"tap", Action::Tap},   {"press", Action::Press}, {"drag", Action::Drag},  {"release", Action::Release},
            {"hold", Action::Hold}, {"type", Action::Type},   {"focus", Action::Focus}};
        int found = 0;
        const Json* arg = nullptr;
        for (const auto& [key, action] : actions)
            if (auto a = s.find(key); a != s.end()) {
                ++found;
                step.action = action;
                arg = &*a;
            }
        if (found != 1) fail(where, "needs exactly one of tap, press, drag, release, hold, type, focus");

        std::vector<std::string> extras;
        auto readPosition = [&] {
            PlainReadContext ctx;
            if (!Serial<glm::vec2>::Read(*arg, step.position, ctx)) fail(where, "position: " + ctx.Error());
        };
        switch (step.action) {
            case Action::Tap:
            case Action::Type:
                if (!arg->is_string() || arg->get<std::string>().empty()) fail(where, "needs an object path");
                step.target = arg->get<std::string>();
                if (step.action == Action::Type) {
                    extras = {"text", "clear"};
                    auto text = s.find("text");
                    if (text == s.end() || !text->is_string()) fail(where, "needs a \"text\"");
                    step.text = text->get<std::string>();
                    if (auto c = s.find("clear"); c != s.end()) {
                        if (!c->is_boolean()) fail(where, "\"clear\" is true or false");
                        step.clear = c->get<bool>();
                    }
                }
                break;
            case Action::Press:
            case Action::Drag:
            case Action::Release:
                readPosition();
                break;
            case Action::Hold: {
                extras = {"value", "for"};
                if (!arg->is_string()) fail(where, "needs an axis or button name");
                step.target = arg->get<std::string>();
                if (!InputSystem::IsAxis(step.target) && !InputSystem::IsButton(step.target))
                    fail(where, "\"" + step.target + "\" is no axis or button");
                if (auto v = s.find("value"); v != s.end()) number(*v, "value", step.value, std::numeric_limits<float>::lowest());
                if (auto d = s.find("for"); d != s.end()) number(*d, "for", step.duration, 0.0);
                break;
            }
            case Action::Focus:
                if (!arg->is_boolean()) fail(where, "\"focus\" is true or false");
                step.focus = arg->get<bool>();
                break;
        }
        for (auto it = s.begin(); it != s.end(); ++it) {
            const std::string& k = it.key();
            if (k == "at" || &*it == arg) continue;
            if (std::find(extras.begin(), extras.end(), k) == extras.end()) fail(where, "unknown member \"" + k + "\"");
        }
        source->steps_.push_back(std::move(step));
    }
    std::stable_sort(source->steps_.begin(), source->steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return source;
}

GameObject* ScriptedInputSource::FindObject(const std::string& path) {
    World* w = World::Current();
    if (!w) return nullptr;
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    GameObject* found = nullptr;
    w->ForEachObject(
        [&](GameObject& g) {
            if (g.transform()->Parent() || g.Name() != rootName) return true;
            Transform* t = rest.empty() ? g.transform() : g.transform()->Find(rest);
            if (t) found = t->gameObject();
            return found == nullptr;
        },
        true);
    return found;
}

void ScriptedInputSource::Feed(InputSystem& input, double now) {
    ++feeds_;
    // Holds end first, so a hold is seen by at least the frame it began in.
    for (std::size_t i = 0; i < holds_.size();) {
        if (holds_[i].fedAt < feeds_ && holds_[i].until <= now + 1e-9) {
            std::string name = holds_[i].name;
            holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));
            Release(name, input);
        } else {
            ++i;
        }
    }
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
        const Step& step = steps_[next_++];
        Apply(step, input);
    }
}

void ScriptedInputSource::Release(const std::string& name, InputSystem& input) {
    Log::Debug("Input: release " + name);
    if (InputSystem::IsAxis(name))
        input.SetAxis(name, 0.0f);
    else
        input.SetButton(name, false);
}

void ScriptedInputSource::Apply(const Step& step, InputSystem& input) {
    switch (step.action) {
        case Action::Tap:
            Tap(step, input);
            break;
        case Action::Press:
            Log::Debug("Input: press at " + Pixel(step.position));
            input.PointerDown(step.position);
            break;
        case Action::Drag:
            Log::Debug("Input: drag to " + Pixel(step.position));
            input.PointerMove(step.position);
            break;
        case Action::Release:
            Log::Debug("Input: release at " + Pixel(step.position));
            input.PointerUp(step.position);
            break;
        case Action::Hold: {
            holds_.erase(
                std::remove_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.name == step.target; }),
                holds_.end());
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(step.value));
            Log::Debug("Input: hold " + step.target + " at " + buf);
            if (InputSystem::IsAxis(step.target))
                input.SetAxis(step.target, step.value);
            else
                input.SetButton(step.target, step.value != 0.0f);
            if (step.duration >= 0) holds_.push_back({step.target, step.at + step.duration, feeds_});
            break;
        }
        case Action::Type:
            Type(step);
            break;
        case Action::Focus:
            Log::Debug(step.focus ? "Input: application regains focus" : "Input: application loses focus");
            World::Require().SetApplicationFocus(step.focus);
            break;
    }
}

void ScriptedInputSource::Tap(const Step& step, InputSystem& input) {
    GameObject* target = FindObject(step.target);
    if (!target || !target->ActiveInHierarchy()) {
        Log::Error("Input script " + name_ + ": no active object at \"" + step.target + "\" to tap.");
        return;
    }
    PointerTarget* ui = PointerTarget::Of(World::Require());
    auto point = ui ? ui->TapPoint(*target) : std::nullopt;
    if (!point) {
        Log::Error("Input script " + name_ + ": \"" + step.target + "\" is no widget (" +
                   (ui ? "it has no rect transform" : "there is no user interface") + ").");
        return;
    }
    Log::Debug("Input: tap " + step.target + " at " + Pixel(*point));
    GameObject* hitObject = ui->ObjectAt(*point);
    if (!hitObject || !hitObject->transform()->IsChildOf(target->transform()))
        Log::Warning("Input: the tap meant for " + step.target + " reaches " +
                     (hitObject ? hitObject->Path() : std::string("nothing")) + ".");
    input.PointerDown(*point);
    input.PointerUp(*point);
}

void ScriptedInputSource::Type(const Step& step) {
    GameObject* target = FindObject(step.target);
    PointerTarget* ui = PointerTarget::Of(World::Require());
    if (target && target->ActiveInHierarchy() && ui) {
        Log::Debug("Input: type \"" + step.text + "\" into " + step.target);
        if (ui->TypeInto(*target, step.text, step.clear)) return;
    }
    Log::Error("Input script " + name_ + ": no active input field at \"" + step.target + "\" to type into.");
}

}  // namespace engine

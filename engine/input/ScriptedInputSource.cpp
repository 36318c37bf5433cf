/*
 * Turns a JSON input script into timed steps and plays them into an InputSystem. Loading ends in
 * Read, which checks the script, puts the steps in time order and keeps the recorded frame times.
 * After that each Feed ends the holds that are due and then applies the steps that are due, with
 * next_ and holds_ carrying the state between calls. next_ only grows, so a clock that goes back
 * replays nothing.
 */
#include "engine/input/ScriptedInputSource.h"

#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneLoader.h"

#include <algorithm>

namespace engine {

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::FromFile(const std::filesystem::path& path) {
    return FromJson(ReadContentFile(path), path.string());
}

ScriptedInputSource& ScriptedInputSource::Play(World& world, const std::filesystem::path& path) {
    auto source = FromFile(path);
    // Taken before the move: ownership passes on, but the object stays where it is on the heap.
    ScriptedInputSource& played = *source;
    world.EnsureSystem<InputSystem>()->SetSource(std::move(source));
    return played;
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::FromJson(const Json& script, const std::string& name) {
    return GuardContentJson(name, [&] { return Read(script, name); });
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Read(const Json& script, const std::string& name) {
    auto source = std::unique_ptr<ScriptedInputSource>(new ScriptedInputSource());
    source->name_ = name;
    auto fail = [&](const std::string& message) { throw ContentError(name + ": " + message); };
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array())
        fail("an input script is an object with an array \"steps\"");
    for (auto it = script.begin(); it != script.end(); ++it)
        if (it.key() != "steps" && it.key() != "frames") fail("unknown member \"" + it.key() + "\"");

    const Json& steps = script["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i)
        source->steps_.push_back(InputStep::FromJson(steps[i], name + ": step " + std::to_string(i)));
    // Sorted only after parsing, so an error gives a step's index as written. The sort is stable
    // because steps with the same time must keep their written order, such as a press and its
    // release.
    std::stable_sort(source->steps_.begin(), source->steps_.end(),
                     [](const InputStep& a, const InputStep& b) { return a.at < b.at; });

    if (auto frames = script.find("frames"); frames != script.end()) {
        if (!frames->is_array()) fail("\"frames\" is an array of frame times in seconds");
        source->frames_.reserve(frames->size());
        for (std::size_t i = 0; i < frames->size(); ++i) {
            double dt = 0;
            std::string error;
            // The same shortest frame the program takes from --dt.
            if (!ReadJsonNumber((*frames)[i], dt, error, 1e-6, 3600.0))
                fail("frame " + std::to_string(i) + ": " + error);
            source->frames_.push_back(dt);
        }
    }
    return source;
}

void ScriptedInputSource::Feed(InputSystem& input, double now) {
    ++feeds_;
    // Holds end first, so a hold is seen by at least the frame it began in.
    for (std::size_t i = 0; i < holds_.size();) {
        // A hold begun in feed 7 is first looked at in feed 8. One at 3.0 for 0.1 s that is first
        // fed at 3.5 is thus released a feed later, though its end, 3.1, has passed. The 1e-9
        // forgives rounding in summed frame times.
        if (holds_[i].fedAt < feeds_ && holds_[i].until <= now + 1e-9) {
            // Copied because the erase destroys the element that owns the name.
            std::string name = holds_[i].name;
            holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));
            Release(name, input);
        } else {
            ++i;
        }
    }
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
        const InputStep& step = steps_[next_++];
        if (step.action == InputStep::Action::Hold) {
            // A new hold of a name replaces the one before, with or without its end.
            holds_.erase(
                std::remove_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.name == step.target; }),
                holds_.end());
            // The end counts from the step's own time, so a late frame does not lengthen the hold.
            // A negative duration records no end, and Finished does not wait for it.
            if (step.duration >= 0) holds_.push_back({step.target, step.at + step.duration, feeds_});
        }
        step.Apply(input, name_);
    }
}

void ScriptedInputSource::Release(const std::string& name, InputSystem& input) {
    Log::Debug("Input: release " + name);
    if (InputSystem::IsAxis(name))
        input.SetAxis(name, 0.0f);
    else
        input.SetButton(name, false);
}

}  // namespace engine

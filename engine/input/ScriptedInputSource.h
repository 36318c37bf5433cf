#pragma once

#include "engine/core/Serial.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputStep.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// Plays an input script: a JSON object whose "steps" each happen at a time
// "at", in real seconds since the world started (so a paused game still
// gets them), in the order written:
//
//   {"at": 1.0, "tap": "Canvas/Header/CoinsBtn"}        press and release on a widget's centre
//   {"at": 2.0, "press": [100, 200]}                     the pointer goes down at a pixel
//   {"at": 2.1, "drag": [150, 200]}                      ... moves ...
//   {"at": 2.2, "release": [150, 200]}                   ... and goes up
//   {"at": 3.0, "hold": "Horizontal", "value": -1, "for": 0.5}
//   {"at": 3.0, "hold": "Jump", "for": 0.1}              buttons are held while the hold lasts
//   {"at": 4.0, "type": "Canvas/Home/Name", "text": "Ann", "clear": true}
//   {"at": 4.5, "typing": "Zoë"}                         keyboard text for the field being edited
//   {"at": 4.6, "compose": "Zo"}                         text still being composed (shown, not typed); "" ends it
//   {"at": 4.7, "key": "backspace"}                      ... or "enter", which ends the edit
//   {"at": 5.0, "focus": false}                          the application loses (or regains) focus
//   {"at": 9.0, "quit": true}                            the player quits the game
//
// Widgets and fields are found by their object path ("Root/Child/Leaf") in
// the loaded scenes. A hold without "for" lasts until the next hold of the
// same name; a hold is seen by at least one frame. "type" selects the field,
// empties it when "clear" is set, types the text and ends the edit;
// "typing", "compose" and "key" go to whichever field the pointer has
// selected for editing, as a keyboard's do. Each step writes a debug log
// line; a step whose object is missing writes an error and is skipped.
//
// A recorded run also has "frames": the time step of every frame of the run
// in seconds, which a replay steps in place of its own.
class ScriptedInputSource final : public InputSource {
public:
    // Throw ContentError naming the script and the step on bad scripts.
    static std::unique_ptr<ScriptedInputSource> FromFile(const std::filesystem::path& path);
    static std::unique_ptr<ScriptedInputSource> FromJson(const Json& script, const std::string& name = "input script");
    // Makes the script at `path` the world's input source, and returns it.
    // Call it between frames (it may add the input system to the world).
    static ScriptedInputSource& Play(World& world, const std::filesystem::path& path);

    void Feed(InputSystem& input, double realTimeSeconds) override;
    // Every step applied and every hold over.
    bool Finished() const { return next_ >= steps_.size() && holds_.empty(); }
    // The recorded frames' time steps; empty when the script has none.
    const std::vector<double>& Frames() const { return frames_; }

    // The object at a path in the loaded scenes, active or not; none when
    // there is no such object.
    static GameObject* FindObject(const std::string& path) { return InputStep::FindObject(path); }

private:
    static std::unique_ptr<ScriptedInputSource> Read(const Json& script, const std::string& name);

    struct Hold {
        std::string name;
        double until = 0;
        std::uint64_t fedAt = 0;
    };

    void Release(const std::string& name, InputSystem& input);

    std::string name_;
    std::vector<InputStep> steps_;
    std::vector<double> frames_;
    std::size_t next_ = 0;
    std::vector<Hold> holds_;
    std::uint64_t feeds_ = 0;
};

}  // namespace engine

#pragma once

#include "engine/core/System.h"
#include "engine/input/InputSource.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct InputStep;

// The world's input state: the axes "Horizontal" and "Vertical" (-1 to 1),
// the button "Jump" (also readable as an axis: 1 while held, else 0), and
// one pointer (position in screen pixels, pressed).
// Pointer changes go on to the user interface at once, so widgets get their
// press, drag and release in the order they happened.
//
// The source is read at the start of every frame, so that frame's updates
// see what happened up to then; changes fed between frames show in the next
// frame. A button that went down is "down" for exactly one frame of updates.
class InputSystem : public System {
public:
    // The current world's input, made on first use; none without a world.
    static InputSystem* Current();

    // The sources are read in the order added: a script and the device may
    // play together, and the game cannot tell their steps apart.
    void SetSource(std::unique_ptr<InputSource> source);
    void AddSource(std::unique_ptr<InputSource> source);
    // The first source; none when there is none.
    InputSource* Source() const { return sources_.empty() ? nullptr : sources_.front().get(); }

    // Sees every step applied (InputStep::Apply), whichever source it came
    // from, before it acts: what a recorder writes down.
    using StepObserver = std::function<void(const InputStep&)>;
    void SetStepObserver(StepObserver observer) { observer_ = std::move(observer); }
    void NoteStep(const InputStep& step) const {
        if (observer_) observer_(step);
    }

    // ---- reading ----
    // Throws std::invalid_argument for a name that is not set up. A button
    // name reads 1 while the button is held, else 0.
    float Axis(const std::string& name) const;
    bool Button(const std::string& name) const;
    bool ButtonDown(const std::string& name) const;
    bool ButtonUp(const std::string& name) const;
    glm::vec2 PointerPosition() const { return pointer_; }
    bool PointerPressed() const { return pressed_; }
    bool PointerWentDown() const { return pointerDown_; }
    bool PointerWentUp() const { return pointerUp_; }

    // ---- feeding (sources and tests) ----
    void SetAxis(const std::string& name, float value);
    void SetButton(const std::string& name, bool pressed);
    void PointerMove(const glm::vec2& screenPoint);
    void PointerDown(const glm::vec2& screenPoint);
    void PointerUp(const glm::vec2& screenPoint);

    // Starts a new frame of input by hand: clears what went down and up, then
    // asks the source.
    void Advance(double realTimeSeconds);
    void FrameStart(float dtSeconds) override;   // reads the source
    void LateUpdate(float dtSeconds) override;   // ends the frame's down and up
    int Order() const override { return 1000; }  // last, after everything read this frame's input

    static bool IsAxis(const std::string& name);
    static bool IsButton(const std::string& name);

private:
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    void FeedSources(double realTimeSeconds);

    std::vector<std::unique_ptr<InputSource>> sources_;
    StepObserver observer_;
    std::map<std::string, float> axes_{{"Horizontal", 0.0f}, {"Vertical", 0.0f}};
    std::map<std::string, ButtonState> buttons_{{"Jump", {}}};
    glm::vec2 pointer_{0.0f};
    bool pressed_ = false, pointerDown_ = false, pointerUp_ = false;
};

// Input as game code reads it, on the current world (zero without input).
struct Input {
    static float GetAxis(const std::string& name);
    // The same value: axes are not smoothed.
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    // Screen pixels, z 0.
    static glm::vec3 MousePosition();
    // Button 0 is the pointer; others are never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace engine

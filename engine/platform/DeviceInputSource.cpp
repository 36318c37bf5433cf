/*
 * Takes a bounded batch of SDL events each frame and turns them into InputStep values applied to
 * the InputSystem in the order the events came. Feed does the work: it maps positions from window
 * to screen, merges runs of drags, typed text or composition, and flushes the pending run before a
 * step of another kind. State that outlives a frame (held keys, axis values, the one active
 * pointer, focus) lets it drop duplicates and report changes. Whether a text field is being edited
 * decides if a key press becomes movement or is left to the text events.
 */
#include "engine/platform/DeviceInputSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputStep.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerTarget.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {

namespace {
using Action = InputStep::Action;

const char* kSourceName = "device input";

InputStep Make(Action action, double now) {
    InputStep step;
    step.action = action;
    step.at = now;
    return step;
}

// Looked up afresh on each call, so no pointer is kept across a change of world; null when there
// is no current world.
PointerTarget* Ui() {
    World* w = World::Current();
    return w ? PointerTarget::Of(*w) : nullptr;
}
bool Editing() {
    PointerTarget* ui = Ui();
    return ui && ui->IsEditingText();
}

// Scancodes name key positions, not letters, so the W A S D block stays in place on other keyboard
// layouts.
bool IsMovementKey(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_W: case SDL_SCANCODE_A: case SDL_SCANCODE_S: case SDL_SCANCODE_D:
        case SDL_SCANCODE_UP: case SDL_SCANCODE_DOWN: case SDL_SCANCODE_LEFT: case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_SPACE:
            return true;
        default:
            return false;
    }
}
}  // namespace

std::unique_ptr<DeviceInputSource> DeviceInputSource::Open(Options options) {
    // SDL counts these calls. The destructor gives back this one; on failure no object exists yet,
    // so nothing is given back.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("No device input: SDL events: ") + SDL_GetError());
        return nullptr;
    }
    // Text comes as text events, composition included, whichever keyboard layout typed it.
    SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
    SDL_EventState(SDL_TEXTEDITING, SDL_ENABLE);
    std::unique_ptr<DeviceInputSource> source(new DeviceInputSource());
    source->options_ = std::move(options);
    // With 0 the event buffer would be empty and the queue would never drain.
    if (source->options_.eventsPerFrame == 0) source->options_.eventsPerFrame = 1;
    source->SetWindowSize(source->options_.windowWidth, source->options_.windowHeight);
    return source;
}

DeviceInputSource::~DeviceInputSource() {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void DeviceInputSource::SetWindowSize(int width, int height) {
    windowWidth_ = std::max(1, width);
    windowHeight_ = std::max(1, height);
    SetViewport(0, 0, windowWidth_, windowHeight_);
}

void DeviceInputSource::SetViewport(int x, int y, int width, int height) {
    // At least 1 each way, because Feed divides by the viewport's width and height.
    viewport_ = {x, y, std::max(1, width), std::max(1, height)};
}

void DeviceInputSource::Apply(InputStep& step, InputSystem& input, double now) {
    step.at = now;
    step.Apply(input, kSourceName);
}

void DeviceInputSource::UpdateAxes(InputSystem& input, double now) {
    // Either key holds a direction, so letting go of D while Right is still down changes nothing.
    // Opposite directions cancel: D and A together give 1 - 1 = 0.
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return held_.count(a) || held_.count(b); };
    const float h = (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
                    (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);
    const float v =
        (held(SDL_SCANCODE_W, SDL_SCANCODE_UP) ? 1.0f : 0.0f) - (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN) ? 1.0f : 0.0f);
    const bool jump = held_.count(SDL_SCANCODE_SPACE) > 0;
    auto hold = [&](const char* name, float value) {
        InputStep step = Make(Action::Hold, now);
        step.target = name;
        step.value = value;
        Apply(step, input, now);
    };
    // A step goes out only when the value differs from the last one sent; the assignment inside
    // the call stores the new value for the next comparison.
    if (h != horizontal_) hold("Horizontal", horizontal_ = h);
    if (v != vertical_) hold("Vertical", vertical_ = v);
    if (jump != jump_) hold("Jump", (jump_ = jump) ? 1.0f : 0.0f);
}

void DeviceInputSource::Back(InputSystem& input, double now) {
    PointerTarget* ui = Ui();
    if (!ui) return;
    // Paths are tried in order and at most one button is tapped. A button counts as reachable when
    // the object hit at its tap point is the button itself or something below it, such as a label
    // drawn over it.
    for (const std::string& path : options_.backButtons) {
        GameObject* button = InputStep::FindObject(path);
        if (!button || !button->ActiveInHierarchy()) continue;
        auto point = ui->TapPoint(*button);
        GameObject* hit = point ? ui->ObjectAt(*point) : nullptr;
        if (!hit || !hit->transform()->IsChildOf(button->transform())) continue;
        InputStep step = Make(Action::Tap, now);
        step.target = path;
        Apply(step, input, now);
        return;
    }
}

void DeviceInputSource::Feed(InputSystem& input, double now) {
    // SDL_PeepEvents does not gather from the devices by itself, so the queue is pumped first.
    SDL_PumpEvents();
    std::vector<SDL_Event> events(options_.eventsPerFrame);
    const int taken = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT, SDL_FIRSTEVENT,
                                     SDL_LASTEVENT);
    // SDL_PeepEvents returns a negative number on error, which counts as no events.
    lastFrameEvents_ = taken > 0 ? static_cast<std::size_t>(taken) : 0;
    events.resize(lastFrameEvents_);

    // Window pixels to the game's screen, in doubles so a pixel on the
    // viewport's grid lands on a whole screen pixel.
    auto toScreen = [&](double wx, double wy) {
        // The viewport is read at each call, so events after a resize in the same batch use the
        // new one. With a viewport of 540 x 960 at 0, 0 and a screen of 1080 x 1920, pixel (270,
        // 240) becomes (540, 1440): y is flipped.
        const double sx = (wx - viewport_.x) * Screen::Width() / viewport_.width;
        const double sy = (viewport_.height - (wy - viewport_.y)) * Screen::Height() / viewport_.height;
        return glm::vec2(static_cast<float>(sx), static_cast<float>(sy));
    };
    // Runs of the same kind of event within the frame become one step.
    std::optional<glm::vec2> drag;
    std::string typed;
    std::optional<std::string> composing;
    // At most one of the three is pending at a time, since each event that starts a run flushes
    // the other kinds first. That keeps the steps in event order.
    auto flush = [&] {
        if (drag) {
            InputStep step = Make(Action::Drag, now);
            step.position = *drag;
            Apply(step, input, now);
            drag.reset();
        }
        if (!typed.empty()) {
            InputStep step = Make(Action::Text, now);
            step.text = std::move(typed);
            // A moved-from string has unspecified contents, so it is cleared before the next run
            // appends to it.
            typed.clear();
            Apply(step, input, now);
        }
        // Optional rather than tested for emptiness: an empty composition is still sent, so the
        // field can drop what it was showing.
        if (composing) {
            InputStep step = Make(Action::Compose, now);
            step.text = std::move(*composing);
            composing.reset();
            Apply(step, input, now);
        }
    };
    auto pointer = [&](Action action, glm::vec2 at) {
        // A pending drag must land before the release that ends it.
        flush();
        InputStep step = Make(action, now);
        step.position = at;
        Apply(step, input, now);
    };

    for (const SDL_Event& e : events) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches come as finger events; SDL's mouse copies of them are dropped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // Drops a second press or a stray release, and ignores the mouse while a finger is
                // the pointer. The finger case makes the matching check, so mouseDown_ and an
                // active finger never hold together.
                if (down == mouseDown_ || finger_ >= 0) break;
                mouseDown_ = down;
                pointer(down ? Action::Press : Action::Release, toScreen(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                if (!typed.empty() || composing) flush();
                // Overwrites the earlier position: a run of moves within a frame keeps just its
                // last point.
                drag = toScreen(e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const auto id = static_cast<long long>(e.tfinger.fingerId);
                // SDL gives touch positions as fractions of the window, so they are scaled to
                // window pixels before the mapping.
                const glm::vec2 at = toScreen(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_);
                if (e.type == SDL_FINGERDOWN) {
                    if (finger_ >= 0 || mouseDown_) break;  // one pointer: the first finger is it
                    finger_ = id;
                    pointer(Action::Press, at);
                } else if (id == finger_) {
                    if (e.type == SDL_FINGERUP) {
                        // Other fingers still down do not take over; the next pointer needs a new
                        // finger down.
                        finger_ = -1;
                        pointer(Action::Release, at);
                    } else {
                        if (!typed.empty() || composing) flush();
                        drag = at;
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Scancode key = e.key.keysym.scancode;
                const bool down = e.type == SDL_KEYDOWN;
                if (IsMovementKey(key)) {
                    if (down && (e.key.repeat || Editing())) break;
                    // Releases are not held back by editing: a key pressed before the field opened
                    // must still leave held_, or its axis would stay on. A release whose press was
                    // ignored is dropped here.
                    if (!down && !held_.count(key)) break;
                    flush();
                    if (down)
                        held_.insert(key);
                    else
                        held_.erase(key);
                    UpdateAxes(input, now);
                    break;
                }
                if (!down) break;
                if (key == SDL_SCANCODE_ESCAPE) {
                    if (e.key.repeat) break;
                    flush();
                    Back(input, now);
                } else if (key == SDL_SCANCODE_BACKSPACE || key == SDL_SCANCODE_RETURN ||
                           key == SDL_SCANCODE_KP_ENTER) {
                    // Text typed earlier in the frame has to reach the field before a key that
                    // edits it: "ab" then Backspace goes out as Text, then Key.
                    flush();
                    if (!Editing()) break;
                    InputStep step = Make(Action::Key, now);
                    step.key = key == SDL_SCANCODE_BACKSPACE ? InputStep::EditKey::Backspace
                                                             : InputStep::EditKey::Enter;
                    // Holding Backspace goes on deleting, while a held Enter counts once.
                    if (step.key == InputStep::EditKey::Enter && e.key.repeat) break;
                    Apply(step, input, now);
                }
                break;
            }
            case SDL_TEXTINPUT:
                if (drag || composing) flush();
                // Appends, so "a" and "b" in a row go out as one step "ab". Text that arrives with
                // no field being edited is dropped.
                if (Editing()) typed += e.text.text;
                break;
            case SDL_TEXTEDITING:
                if (drag || !typed.empty()) flush();
                // Replaces instead of appending, so the latest composition in a run is the one
                // sent.
                if (Editing()) composing = std::string(e.edit.text);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    const bool focus = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    // hasFocus_ starts true, so a first focus-gained event makes no step.
                    if (focus == hasFocus_) break;
                    flush();
                    hasFocus_ = focus;
                    InputStep step = Make(Action::Focus, now);
                    step.focus = focus;
                    Apply(step, input, now);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Needs no flush: a pending drag was already mapped with the old viewport when
                    // its event was read.
                    SetWindowSize(e.window.data1, e.window.data2);
                    if (onResize) onResize(windowWidth_, windowHeight_);
                }
                break;
            case SDL_QUIT: {
                flush();
                InputStep step = Make(Action::Quit, now);
                Apply(step, input, now);
                // Leaves the switch, not the loop: events after the quit in this batch are still
                // applied.
                break;
            }
            default:
                break;
        }
    }
    // The pending runs are locals, so whatever is left must go out before the frame ends.
    flush();
}

}  // namespace engine

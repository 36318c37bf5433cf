/*
 * Keeps the state of axes, buttons and pointer for one world and hands it to game code through the
 * static Input functions. Sources write it through the setters when FrameStart feeds them, the
 * frame's updates read it, and LateUpdate then clears the down and up marks while what is held
 * stays held. Pointer calls store the new state first and then pass the event to the user
 * interface, if there is one. Readers and setters throw on a name that is not set up.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/World.h"
#include "engine/input/PointerTarget.h"

#include <stdexcept>

namespace engine {

namespace {
std::invalid_argument NotSetUp(const std::string& name) {
    return std::invalid_argument("Input axis or button \"" + name + "\" is not set up.");
}

// What takes the pointer (the user interface) when there is one. Not made
// here: a world without canvases has nothing to dispatch to, and systems must
// not be added while the world runs its systems.
PointerTarget* Ui() {
    World* w = World::Current();
    return w ? PointerTarget::Of(*w) : nullptr;
}
}  // namespace

// Adds the system if the world lacks it, unlike Existing() below, which only looks.
InputSystem* InputSystem::Current() {
    World* w = World::Current();
    return w ? w->EnsureSystem<InputSystem>() : nullptr;
}

// These names must match the keys that axes_ and buttons_ start with: script reading and Input's
// fallbacks ask here, while the readers and setters look in the maps.
bool InputSystem::IsAxis(const std::string& name) {
    return name == "Horizontal" || name == "Vertical";
}
bool InputSystem::IsButton(const std::string& name) {
    return name == "Jump";
}

float InputSystem::Axis(const std::string& name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return it->second;
    // A button reads as an axis too: 1 while held, else 0.
    auto button = buttons_.find(name);
    if (button == buttons_.end()) throw NotSetUp(name);
    return button->second.held ? 1.0f : 0.0f;
}

bool InputSystem::Button(const std::string& name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) throw NotSetUp(name);
    return it->second.held;
}
bool InputSystem::ButtonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) throw NotSetUp(name);
    return it->second.down;
}
bool InputSystem::ButtonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) throw NotSetUp(name);
    return it->second.up;
}

// Clamps to -1 to 1, so 2.5 is stored as 1. Takes true axes only: "Jump" can be read through Axis
// but throws here.
void InputSystem::SetAxis(const std::string& name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) throw NotSetUp(name);
    it->second = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}

void InputSystem::SetButton(const std::string& name, bool pressed) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) throw NotSetUp(name);
    ButtonState& b = it->second;
    // Only a change leaves a mark, so pressing a button already held gives no second "down". A
    // press and release within one frame leave both marks set with held false, and the frame's
    // updates can still see the short press.
    if (pressed && !b.held) b.down = true;
    if (!pressed && b.held) b.up = true;
    b.held = pressed;
}

void InputSystem::PointerMove(const glm::vec2& screenPoint) {
    pointer_ = screenPoint;
    if (PointerTarget* ui = Ui()) ui->PointerMove(screenPoint);
}

void InputSystem::PointerDown(const glm::vec2& screenPoint) {
    pointer_ = screenPoint;
    // A repeated press sets no new mark, yet is still passed to the interface below. PointerUp
    // treats a release without a press the same way.
    if (!pressed_) pointerDown_ = true;
    pressed_ = true;
    if (PointerTarget* ui = Ui()) ui->PointerDown(screenPoint);
}

void InputSystem::PointerUp(const glm::vec2& screenPoint) {
    pointer_ = screenPoint;
    if (pressed_) pointerUp_ = true;
    pressed_ = false;
    if (PointerTarget* ui = Ui()) ui->PointerUp(screenPoint);
}

// Destroys every source set or added before; a null source just leaves the system with none.
void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
    sources_.clear();
    AddSource(std::move(source));
}

void InputSystem::AddSource(std::unique_ptr<InputSource> source) {
    if (source) sources_.push_back(std::move(source));
}

void InputSystem::FeedSources(double realTimeSeconds) {
    // Walks sources_ directly, so a source must not set or add sources from inside its Feed. Where
    // two sources set the same axis, the later one wins.
    for (const auto& source : sources_) source->Feed(*this, realTimeSeconds);
}

void InputSystem::Advance(double realTimeSeconds) {
    // Clearing has to come before feeding, or the marks the sources are about to set would be
    // lost.
    for (auto& [name, b] : buttons_) b.down = b.up = false;
    pointerDown_ = pointerUp_ = false;
    FeedSources(realTimeSeconds);
}

void InputSystem::FrameStart(float) {
    World* w = World::Current();
    // Clears nothing first: marks set since the last LateUpdate are kept for this frame's updates.
    // The time is the world's unscaled clock, or 0 without a world.
    FeedSources(w ? w->TimeData().unscaledTime : 0.0);
}

void InputSystem::LateUpdate(float) {
    // What went down or up was seen by this frame's updates.
    for (auto& [name, b] : buttons_) b.down = b.up = false;
    pointerDown_ = pointerUp_ = false;
}

// ---- Input ----

namespace {
// Looks without adding, so reading input never changes the world's set of systems.
InputSystem* Existing() {
    World* w = World::Current();
    return w ? w->GetSystem<InputSystem>() : nullptr;
}
}  // namespace

float Input::GetAxis(const std::string& name) {
    if (InputSystem* in = Existing()) return in->Axis(name);
    // Without an input system a known name reads 0, but an unknown one throws just as it would
    // with one, so a misspelt name does not pass for idle input.
    if (!InputSystem::IsAxis(name) && !InputSystem::IsButton(name)) throw NotSetUp(name);
    return 0.0f;
}
float Input::GetAxisRaw(const std::string& name) {
    return GetAxis(name);
}
bool Input::GetButton(const std::string& name) {
    if (InputSystem* in = Existing()) return in->Button(name);
    // Stricter than GetAxis: an axis name such as "Horizontal" throws here, with or without an
    // input system.
    if (!InputSystem::IsButton(name)) throw NotSetUp(name);
    return false;
}
bool Input::GetButtonDown(const std::string& name) {
    if (InputSystem* in = Existing()) return in->ButtonDown(name);
    if (!InputSystem::IsButton(name)) throw NotSetUp(name);
    return false;
}
bool Input::GetButtonUp(const std::string& name) {
    if (InputSystem* in = Existing()) return in->ButtonUp(name);
    if (!InputSystem::IsButton(name)) throw NotSetUp(name);
    return false;
}
glm::vec3 Input::MousePosition() {
    InputSystem* in = Existing();
    return in ? glm::vec3(in->PointerPosition(), 0.0f) : glm::vec3(0.0f);
}
bool Input::GetMouseButton(int button) {
    InputSystem* in = Existing();
    // Other button numbers read false and do not throw, unlike unknown names.
    return button == 0 && in && in->PointerPressed();
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* in = Existing();
    return button == 0 && in && in->PointerWentDown();
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* in = Existing();
    return button == 0 && in && in->PointerWentUp();
}

}  // namespace engine

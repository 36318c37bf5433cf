#include "engine/render/Screen.h"

#include "engine/core/World.h"

namespace engine {

namespace {
// Each world plays on its own device, so a new world starts with the
// device's defaults whatever an earlier one set.
struct ScreenState {
    int sleepTimeout = Screen::SystemSetting;
    int width = 1080;
    int height = 1920;
    Event<> resolutionChanged;
};

const ScreenState kDefaults;

const ScreenState& Read() {
    World* w = World::Current();
    return w ? w->Slots().Get<ScreenState>() : kDefaults;
}
// Without a world there is no device to change.
ScreenState* Write() {
    World* w = World::Current();
    return w ? &w->Slots().Get<ScreenState>() : nullptr;
}
}  // namespace

int Screen::SleepTimeout() {
    return Read().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    if (ScreenState* s = Write()) s->sleepTimeout = value;
}
int Screen::Width() {
    return Read().width;
}
int Screen::Height() {
    return Read().height;
}
void Screen::SetResolution(int width, int height) {
    ScreenState* s = Write();
    if (!s || (s->width == width && s->height == height)) return;
    s->width = width;
    s->height = height;
    s->resolutionChanged.Raise();
}

Event<>& Screen::ResolutionChanged(World& world) {
    return world.Slots().Get<ScreenState>().resolutionChanged;
}

}  // namespace engine
